// The windows as the user meets them (offscreen): the main window's
// controls, the Start button, the error boxes, the About window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/appshell.h"
#include "app/plotarea.h"
#include "app/unit1.h"
#include "app/unit2.h"
#include "support/windows_fixture.h"

using namespace brenvik;

namespace {

// Records every box instead of waiting for a user, with whether our windows
// were blocked for input at that moment; `whileShown` runs as if the user
// acted while the box is up.
struct RecordingPresenter : MessagePresenter {
    // The two flags are sampled while the box is up. Once the press has returned the block is
    // lifted again, so a test could no longer find out whether it had been there.
    struct Box {
        QString caption, text;
        bool formBlocked, aboutBlocked;
    };
    std::vector<Box> boxes;
    // Empty unless a test sets it. A lambda that captures locals of the test has to be taken out
    // again with nullptr before later presses that should run without it.
    std::function<void()> whileShown;
    void showCritical(const QString& caption, const QString& text) override
    {
        // The box is recorded before whileShown runs, so a second box raised from inside it would
        // be appended after this one and show up in the count.
        boxes.push_back({caption, text, isInputBlocked(Form1), isInputBlocked(AboutBox)});
        if (whileShown) whileShown();
    }
};

// GoogleTest builds a new fixture object for each test, so every test starts with new windows,
// start-up field texts and an empty list of boxes.
class Windows : public WindowsFixture<RecordingPresenter> {
protected:
    // Keeps the order of the array passed in, so the result can be compared position by position
    // with the two lists below, which run from Edit8 to Edit14.
    QStringList texts(const std::array<QLineEdit*, 7>& fields)
    {
        QStringList out;
        for (QLineEdit* f : fields) out << f->text();
        return out;
    }

    // The title label is what opens the About window. Events are processed after the click so that
    // the window's showing has taken effect before the caller looks at it.
    void clickTitle()
    {
        QTest::mouseClick(form->Label22, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
};

// The results for the texts the input fields start with, in the order Voc, Isc, Pmax, F.F,
// efficiency, Roc, Rsc. They hang together: 0.65836523 x 0.004999 x 0.763735172 gives 0.00251358,
// the third text. A changed start-up input needs new numbers here.
const QStringList kStartupResults = {"0.65836523",  "0.004999",     "0.00251358",     "0.763735172",
                                     "5.027161194", "14.979255479", "50009.969268534"};
// Before the first completed press each result field holds its own object name, so finding this
// list again proves that no result was written.
const QStringList kInitialResults = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14"};

}  // namespace

TEST_F(Windows, MainWindowControlsAsDesigned)
{
    struct Control {
        const char* name;
        const char* kind;
        QRect geometry;
        QString text;
    };
    // Captions are compared character for character, including trailing blanks, some of which are
    // the full-width U+3000. Trimming or normalising these strings would make the comparison fail.
    const Control controls[] = {
        {"Label2", "QLabel", {8, 48, 17, 12}, "Ｓ　"},
        {"Label3", "QLabel", {8, 120, 29, 12}, "Ｊｐｈ　"},
        {"Label4", "QLabel", {216, 56, 24, 12}, "Ｒｓ　"},
        {"Label5", "QLabel", {208, 96, 31, 12}, "Ｒｓｈ　"},
        {"Label6", "QLabel", {8, 80, 17, 12}, "Ｊo "},
        {"Label8", "QLabel", {8, 152, 15, 12}, "T　"},
        {"PaintBox1", "PlotArea", {400, 40, 250, 250}, ""},
        {"Label1", "QLabel", {216, 128, 6, 12}, "n"},
        {"Label7", "QLabel", {32, 232, 24, 12}, "Voc "},
        {"Label9", "QLabel", {32, 264, 19, 12}, "Isc "},
        {"Label10", "QLabel", {32, 296, 28, 12}, "Pmax"},
        {"Label11", "QLabel", {32, 328, 16, 12}, "F.F"},
        {"Label12", "QLabel", {16, 360, 48, 12}, "変換効率"},
        {"Label13", "QLabel", {32, 392, 20, 12}, "Roc"},
        {"Label14", "QLabel", {32, 424, 20, 12}, "Rsc"},
        {"Label15", "QLabel", {24, 192, 232, 12}, QString(16, QChar(0x3000)) + "シュミレーション結果"},
        {"Label16", "QLabel", {208, 232, 16, 12}, "[V]"},
        {"Label17", "QLabel", {208, 264, 42, 12}, "[A/m^2]"},
        {"Label18", "QLabel", {208, 296, 17, 12}, "[W]"},
        {"Label19", "QLabel", {208, 360, 14, 12}, "[%]"},
        {"Label20", "QLabel", {208, 392, 20, 12}, "[Ω]"},
        {"Label21", "QLabel", {208, 424, 24, 12}, "［Ω〕"},
        {"Label22", "QLabel", {32, 16, 200, 12}, "太陽電池のＩ－Ｖ特性のシュミレーション"},
        {"Label23", "QLabel", {472, 312, 138, 12}, "図１　　太陽電池のＩ-Ｖ特性"},
        {"Label24", "QLabel", {360, 48, 4, 12}, ""},
        {"Label25", "QLabel", {152, 56, 34, 12}, "[cm^2]"},
        {"Label26", "QLabel", {152, 88, 48, 12}, "[A/cm^2]"},
        {"Label27", "QLabel", {152, 120, 48, 12}, "[A/cm^2]"},
        {"Label28", "QLabel", {152, 152, 15, 12}, "[K]"},
        {"Label29", "QLabel", {368, 56, 20, 12}, "[Ω]"},
        {"Label30", "QLabel", {368, 88, 20, 12}, "[Ω]"},
        {"Edit1", "QLineEdit", {32, 48, 113, 20}, "0.5"},
        {"Edit2", "QLineEdit", {32, 80, 113, 20}, "1e-13"},
        {"Edit3", "QLineEdit", {32, 120, 113, 20}, "10e-3"},
        {"Edit4", "QLineEdit", {248, 48, 113, 20}, "10"},
        {"Edit5", "QLineEdit", {248, 88, 113, 20}, "50e3"},
        {"Edit6", "QLineEdit", {248, 120, 113, 20}, "1"},
        {"Edit7", "QLineEdit", {32, 152, 113, 20}, "300"},
        {"Button1", "QPushButton", {464, 352, 169, 73}, "Start"},
        {"Edit8", "QLineEdit", {72, 232, 113, 20}, "Edit8"},
        {"Edit9", "QLineEdit", {72, 264, 113, 20}, "Edit9"},
        {"Edit10", "QLineEdit", {72, 296, 113, 20}, "Edit10"},
        {"Edit11", "QLineEdit", {72, 328, 113, 20}, "Edit11"},
        {"Edit12", "QLineEdit", {72, 360, 113, 20}, "Edit12"},
        {"Edit13", "QLineEdit", {72, 392, 113, 20}, "Edit13"},
        {"Edit14", "QLineEdit", {72, 424, 113, 20}, "Edit14"},
    };
    QWidget* client = form->widget();
    ASSERT_EQ(client->size(), QSize(688, 445));
    int count = 0;
    // The table names 30 labels, 14 edits, the button and the plot, 46 in all. Counting the real
    // children catches an additional control, which the loop over the table would never notice.
    for (QObject* child : client->children())
        if (child->isWidgetType()) ++count;
    EXPECT_EQ(count, 46);
    const int captionHeight = form->Label2->fontMetrics().height();
    for (const Control& c : controls) {
        // Only direct children are searched, because the table's positions are relative to the
        // client widget; a control of the same name nested deeper would be measured from another
        // origin.
        auto* w = client->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(w->inherits(c.kind)) << c.name;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Labels may grow to show their whole caption, never shrink.
            EXPECT_EQ(w->pos(), c.geometry.topLeft()) << c.name;
            EXPECT_GE(w->height(), c.geometry.height()) << c.name;
            // Label24 has an empty caption and may therefore stay lower than one line of text.
            if (!label->text().isEmpty()) {
                EXPECT_GE(w->height(), captionHeight) << c.name;
            }
            EXPECT_GE(w->width(), c.geometry.width()) << c.name;
            EXPECT_GE(w->width(), label->fontMetrics().horizontalAdvance(label->text())) << c.name;
            EXPECT_EQ(label->text(), c.text) << c.name;
            EXPECT_TRUE(label->autoFillBackground()) << c.name;
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << c.name;
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(w->geometry(), c.geometry) << c.name;
            EXPECT_EQ(edit->text(), c.text) << c.name;
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(w->geometry(), c.geometry) << c.name;
            EXPECT_EQ(button->text(), c.text);
            // Goes with EnterStartsOnlyOnTheFocusedButton, where Return in an edit field must
            // start nothing.
            EXPECT_FALSE(button->isDefault());
        } else {
            EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        }
        EXPECT_EQ(w->font().pixelSize(), 12) << c.name;
    }
    EXPECT_EQ(form->windowTitle(), "Form1");
    EXPECT_EQ(form->size(), QSize(688, 445));
    // families() returns the names asked for, not the face the system found, so this holds on a
    // machine without that font.
    EXPECT_EQ(form->Label22->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
}

TEST_F(Windows, TabOrderAndInitialFocus)
{
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    // Edit1 stands at both ends, so the last step checks that Tab wraps from Edit14 back to the
    // first field.
    const QList<QWidget*> expected = {form->Edit1, form->Edit2,  form->Edit3,  form->Edit4,  form->Edit5,
                                      form->Edit6, form->Edit7,  form->Button1, form->Edit8, form->Edit9,
                                      form->Edit10, form->Edit11, form->Edit12, form->Edit13, form->Edit14,
                                      form->Edit1};
    QWidget* w = form->Edit1;
    for (int i = 1; i < expected.size(); ++i) {
        // The focus chain also holds widgets that Tab passes over, such as the labels with their
        // NoFocus policy. The inner loop steps past these and past hidden ones, and always moves
        // at least one link, so w never stays on the control just checked.
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(form));
        EXPECT_EQ(w, expected[i]) << "position " << i << " is " << w->objectName().toStdString();
    }
}

TEST_F(Windows, StartWritesTheSevenTextsAndDrawsTheCurve)
{
    // Nothing may be drawn before the first press; otherwise hasDrawing() further down would say
    // nothing about Start.
    EXPECT_FALSE(form->PaintBox1->hasDrawing());
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(texts(form->resultFields()), kStartupResults);
    EXPECT_TRUE(presenter.boxes.empty());
    ASSERT_TRUE(form->PaintBox1->hasDrawing());
    // The widget shows the retained image: grab it as it paints itself.
    const QImage shown = form->PaintBox1->grab().toImage();
    // Two sample points stand for the picture, one pure blue and one pure red. The comparison is
    // exact and includes full opacity, so a blended or shifted colour at either point fails.
    EXPECT_EQ(shown.pixel(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(0, 133), qRgb(255, 0, 0));
}

// The same key is sent twice, first with the focus in Edit1 and then on Button1, so the focus
// alone accounts for the different outcome.
TEST_F(Windows, EnterStartsOnlyOnTheFocusedButton)
{
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(texts(form->resultFields()), kInitialResults);
    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_Return);
    EXPECT_EQ(texts(form->resultFields()), kStartupResults);
}

TEST_F(Windows, FocusStaysWhereItWasAfterAnErrorBox)
{
    // An empty text is no number, so the press by the space bar ends in an error box.
    form->Edit3->setText("");
    form->Button1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(form->Button1, Qt::Key_Space);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    QCoreApplication::processEvents();
    // Asks the window which child holds its focus, not the application. That answer stands even if
    // the window is not the active one after the box.
    EXPECT_EQ(form->focusWidget(), form->Button1);
}

TEST_F(Windows, FailuresShowTheirBoxAndKeepTheResults)
{
    const QString title = applicationTitle();
    struct Case {
        // An index into inputFields(), counted from 0, not the number in an edit's name.
        int field;
        QString text;
        QString box;
    };
    const Case cases[] = {
        {2, "", "'' は浮動小数点数ではありません."},
        {0, "1", "0 による浮動小数点数除算."},
        {4, "0", "0 による浮動小数点数除算."},
        // A pasted NUL: the whole text, the NUL shown as U+2400.
        {0, QString("0.5") + QChar(0) + "x", "'0.5␀x' は浮動小数点数ではありません."},
    };
    QTest::mouseClick(form->Button1, Qt::LeftButton);  // a completed press first
    // No press would write this text, so it shows whether a failed press touched the first result.
    // The other results could be rewritten with equal texts without anyone noticing.
    form->Edit8->setText("typed");
    for (const Case& c : cases) {
        presenter.boxes.clear();
        // The field's former text is put back right after the press, so every case fails through
        // its own field only and the order of the cases does not matter.
        const QString before = form->inputFields()[c.field]->text();
        form->inputFields()[c.field]->setText(c.text);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        form->inputFields()[c.field]->setText(before);
        // The list was cleared at the top of the loop, so exactly one box belongs to this case.
        // The assertion also guards the accesses to boxes[0] below.
        ASSERT_EQ(presenter.boxes.size(), 1u) << c.box.toStdString();
        EXPECT_EQ(presenter.boxes[0].text, c.box);
        EXPECT_EQ(presenter.boxes[0].caption, title);
        EXPECT_TRUE(presenter.boxes[0].formBlocked);
        EXPECT_FALSE(isInputBlocked(form));
        // The first result keeps the typed text and the other six keep those of the completed
        // press: a failure neither clears nor partly overwrites them.
        QStringList expected = kStartupResults;
        expected[0] = "typed";
        EXPECT_EQ(texts(form->resultFields()), expected);
    }
}

TEST_F(Windows, CommaDecimalMarkBothWays)
{
    // The mark applies to reading and writing alike. Of the start-up inputs only Edit1's 0.5
    // contains a point, which is why the press fails there and why changing that one field to 0,5
    // is enough afterwards.
    form->setDecimalMark(',');
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "'0.5' は浮動小数点数ではありません.");
    EXPECT_EQ(texts(form->resultFields()), kInitialResults);

    form->Edit1->setText("0,5");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // Still the one box from the first press, so the second press raised none.
    EXPECT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(form->Edit8->text(), "0,65836523");
    EXPECT_EQ(form->Edit14->text(), "50009,969268534");
}

TEST_F(Windows, SmallerWindowScrollsAndMovesNoControl)
{
    form->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(form->verticalScrollBar()->isVisible());
    // The geometry is relative to the scrolled client widget, so it stays the same wherever the
    // bars stand and changes only if the controls are laid out anew.
    EXPECT_EQ(form->Button1->geometry(), QRect(464, 352, 169, 73));
    form->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form->verticalScrollBar()->isVisible());
    EXPECT_EQ(form->PaintBox1->geometry(), QRect(400, 40, 250, 250));
}

// Scroll bars appear only when the client area is smaller than the region
// the controls occupy, 650 x 444 (the plot's right edge, Edit14's bottom);
// one bar takes room from the other direction.
TEST_F(Windows, ScrollBarsOnlyWhereControlsWouldBeHidden)
{
    // The thickness of a bar depends on the style, so the borderline sizes below are computed from
    // it.
    const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form);
    // At 649 x (444 + bar) the width is one pixel short; the horizontal bar then takes its
    // thickness from the height and leaves exactly 444, so no vertical bar follows. At 649 x 444
    // the same bar leaves less than 444 and brings the vertical one too. At (650 + bar) x 443 the
    // vertical bar leaves exactly 650 of width.
    const struct {
        QSize window;
        bool horizontal, vertical;
    } cases[] = {
        {{688, 445}, false, false}, {{687, 444}, false, false}, {{650, 444}, false, false},
        {{649, 600}, true, false},  {{800, 443}, false, true},  {{649, 444 + bar}, true, false},
        {{649, 444}, true, true},   {{650 + bar, 443}, false, true},
    };
    for (const auto& c : cases) {
        form->resize(c.window);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->horizontalScrollBar()->isVisible(), c.horizontal) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(form->verticalScrollBar()->isVisible(), c.vertical) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(form->Edit14->geometry(), QRect(72, 424, 113, 20));
    }
}

// Only boxes with the overflow text are counted, so the test does not depend on what else the
// press reports. This box carries the executable's file name as caption, unlike the number errors,
// which carry the application title.
TEST_F(Windows, OverflowBoxShownOncePerPress)
{
    form->Edit4->setText("10000");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    int reports = 0;
    for (const auto& box : presenter.boxes)
        if (box.text == "exp: OVERFLOW error") {
            ++reports;
            EXPECT_EQ(box.caption, executableFileName(QCoreApplication::applicationFilePath()));
            EXPECT_TRUE(box.formBlocked);
        }
    EXPECT_EQ(reports, 1);
}

// A caption's every pixel shows: given room to spare, a label draws no ink
// outside the size it has (the rows below the baseline, bracket feet and
// the tail of a "p", included).
TEST_F(Windows, LabelsShowTheirWholeCaptions)
{
    QList<QLabel*> labels = form->widget()->findChildren<QLabel*>();
    // The search goes through all levels, so labels inside the About window's panel are included.
    labels += about->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->text().isEmpty()) continue;
        const QSize sized = label->size();
        const QImage shown = label->grab().toImage();
        // The label is drawn a second time with 24 more pixels each way, then set back. For a
        // label of 48 x 16 the second image is 72 x 40, and ink from column 48 or row 16 onwards
        // is ink the normal size cuts off.
        label->resize(sized + QSize(24, 24));
        const QImage roomy = label->grab().toImage();
        label->resize(sized);
        // The far corner lies in the added room, where no ink is expected, so its colour serves as
        // the background.
        const QRgb ground = roomy.pixel(roomy.width() - 1, roomy.height() - 1);
        int cut = 0;
        for (int y = 0; y < roomy.height(); ++y)
            for (int x = 0; x < roomy.width(); ++x)
                if (roomy.pixel(x, y) != ground && (x >= sized.width() || y >= sized.height())) ++cut;
        EXPECT_EQ(cut, 0) << label->objectName().toStdString() << " " << label->text().toStdString();
        // The part both images share must be identical as well, so the caption may not move or
        // change when the label has more room.
        EXPECT_EQ(shown, roomy.copy(QRect(QPoint(), sized))) << label->objectName().toStdString();
    }
}

// A result longer than its field shows from its first character with the
// field's inner margin, as a field holding just that character shows it.
TEST_F(Windows, ResultsShowFromTheirFirstCharacter)
{
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(texts(form->resultFields()), kStartupResults);
    // Makes sure that at least Edit14's text really is too long for its field; without that the
    // comparison below would pass without testing the scrolled case.
    ASSERT_GT(form->Edit14->fontMetrics().horizontalAdvance(form->Edit14->text()), form->Edit14->width() - 8);
    for (QLineEdit* field : form->resultFields()) {
        const QString text = field->text();
        // The picture of the full text is taken first, because setText() below replaces it. For
        // 50009.969268534 the reference is a field holding just 5, and the full text is put back
        // afterwards.
        const QImage shown = field->grab().toImage();
        field->setText(text.left(1));
        const QImage reference = field->grab().toImage();
        field->setText(text);
        // The frame, the margin and the first character (the margin is at
        // least 2 px, so the second character starts further right).
        const QRect head(0, 0, 2 + field->fontMetrics().horizontalAdvance(text.left(1)), field->height());
        EXPECT_EQ(shown.copy(head), reference.copy(head)) << field->objectName().toStdString();
    }
}

// The fields take texts longer than the toolkit's default 32 767
// characters, so the window reads what the command-line tool reads: here
// 40 000 leading zeros of S = 0.5 (cut, they would read as S = 0).
TEST_F(Windows, FieldsTakeLongPastedTexts)
{
    // 40 003 characters. A cut at 32 767 would leave nothing but zeros.
    const QString longText = QString(40000, QLatin1Char('0')) + "0.5";
    QApplication::clipboard()->setText(longText);
    form->Edit1->setFocus();
    form->Edit1->selectAll();
    // Pasted through the clipboard and the keyboard, as a user would do it, so a limit that
    // applies to entered text would show up here.
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Edit1->text(), longText);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(texts(form->resultFields()), kStartupResults);
    // The result fields are held to the same length, here through setText().
    for (QLineEdit* field : form->resultFields()) {
        field->setText(longText);
        EXPECT_EQ(field->text().size(), longText.size()) << field->objectName().toStdString();
    }
}

// The title is the file name up to its first dot, so cell.sim.exe gives cell, while a dot in a
// directory such as /a.b/ does not count. Names in capitals keep only the first one, also beyond
// ASCII: ÉCOLE becomes École. Lower-case names stay as they are. The file name itself is returned
// unchanged.
TEST(ApplicationTitle, FromTheExecutableName)
{
    const struct {
        QString path, title, fileName;
    } cases[] = {
        {"/opt/x/CELLSIM.EXE", "Cellsim", "CELLSIM.EXE"},
        {"/opt/x/cell.sim.exe", "cell", "cell.sim.exe"},
        {"/opt/x/CELLSIM", "Cellsim", "CELLSIM"},
        {"/usr/bin/brenvik", "brenvik", "brenvik"},
        {"/a.b/ÉCOLE.bin", "École", "ÉCOLE.bin"},
        {"NOSLASH", "Noslash", "NOSLASH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applicationTitle(c.path), c.title) << c.path.toStdString();
        EXPECT_EQ(executableFileName(c.path), c.fileName) << c.path.toStdString();
    }
    // Without an argument the title comes from the running program, so this line depends on the
    // test executable being called window_tests.
    EXPECT_EQ(applicationTitle(), "window_tests");
}

TEST_F(Windows, ClosingTheMainWindowEndsTheLoopEvenWithAboutOpen)
{
    clickTitle();
    ASSERT_TRUE(about->isVisible());
    // The timer fires only once exec() is running. Closing the window beforehand would try to end
    // a loop that has not started.
    QTimer::singleShot(0, form, [this] { form->close(); });
    // If the loop does not end by itself, the guard ends it after 5 seconds with code 1, so the
    // test fails instead of hanging.
    QTimer guard;
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

TEST_F(Windows, AboutWindowControls)
{
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "バージョン情報");
    EXPECT_EQ(about->size(), QSize(298, 213));
    EXPECT_EQ(about->Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(about->ProgramIcon->geometry(), QRect(8, 8, 65, 57));
    // Stretched without smoothing: only the picture's own colours appear.
    const QImage shown = about->ProgramIcon->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(65, 57));
    const QImage source(QStringLiteral(":/programicon.xpm"));
    // Stretching by repeating pixels can only give colours of the source picture, whereas
    // smoothing would mix neighbours into new ones.
    QSet<QRgb> colours;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) colours.insert(source.pixel(x, y));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_TRUE(colours.contains(shown.pixel(x, y))) << x << "," << y;
    // Its text fits its one designed line.
    EXPECT_LE(about->Comments->heightForWidth(206), 16);
    EXPECT_EQ(about->ProductName->text(), "Brenvik");
    EXPECT_EQ(about->ProductName->pos(), QPoint(88, 16));
    EXPECT_EQ(about->Version->text(), "Version 1.0");
    EXPECT_EQ(about->Version->pos(), QPoint(88, 40));
    EXPECT_EQ(about->Copyright->pos(), QPoint(8, 80));
    EXPECT_FALSE(about->Copyright->text().isEmpty());
    EXPECT_EQ(about->Comments->text(), "太陽電池の変換効率を求めるプログラム");
    EXPECT_EQ(about->Comments->geometry(), QRect(12, 104, 206, 12));
    EXPECT_TRUE(about->Comments->wordWrap());
    EXPECT_EQ(about->OKButton->geometry(), QRect(111, 180, 75, 25));
    EXPECT_TRUE(about->OKButton->isDefault());
    EXPECT_EQ(about->font().pixelSize(), 12);
    // The About window has no parent widget and is thus a top-level window of its own.
    EXPECT_EQ(about->parentWidget(), nullptr);
}

TEST_F(Windows, AboutShowHideAndSecondClick)
{
    clickTitle();
    ASSERT_TRUE(about->isVisible());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect outer = about->frameGeometry();
    // Centred by the outer frame, with 0 as the lower bound: a frame 300 wide on a screen 800 wide
    // starts at 250, and one wider than the screen starts at 0, not to the left of it.
    EXPECT_EQ(outer.left(), std::max(0, (screen->geometry().width() - outer.width()) / 2));
    EXPECT_EQ(outer.top(), std::max(0, (screen->geometry().height() - outer.height()) / 2));

    // A second click while it is visible changes nothing.
    about->move(about->pos() + QPoint(30, 20));
    // Away from the centre on purpose, so that both a renewed centring and a forgotten position
    // would be noticed in the checks that follow.
    const QPoint moved = about->pos();
    // The main window is made active first, so the check after the click can tell that About did
    // not take the activation back.
    QApplication::setActiveWindow(form);
    clickTitle();
    EXPECT_EQ(about->pos(), moved);
    EXPECT_EQ(QApplication::activeWindow(), form);

    // OK hides it; the next showing comes back where it was.
    QTest::mouseClick(about->OKButton, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    clickTitle();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->pos(), moved);

    // Enter clicks the default button; closing hides.
    QTest::keyClick(about->OKButton, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
    clickTitle();
    about->close();
    EXPECT_FALSE(about->isVisible());
    clickTitle();
    EXPECT_TRUE(about->isVisible());
}

// The About window centres on its own outer frame, whatever the main
// window's decorations are: here a main window without any.
TEST_F(Windows, AboutCentresOnItsOwnFrame)
{
    QWidget bare(nullptr, Qt::Window | Qt::FramelessWindowHint);
    bare.show();
    QCoreApplication::processEvents();
    // Confirms that this main window has no frame at all. Measurements taken from it in place of
    // About's own frame would therefore give a different centre.
    ASSERT_EQ(bare.frameGeometry(), bare.geometry());
    about->setMainWindow(&bare);
    clickTitle();
    ASSERT_TRUE(about->isVisible());
    QCoreApplication::processEvents();
    // The frameless window is a local of this test, so the real main window is put back before it
    // is destroyed.
    about->setMainWindow(form);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect outer = about->frameGeometry();
    ASSERT_GT(outer.width(), about->width());  // the platform draws a frame
    EXPECT_EQ(outer.left(), (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.top(), (screen.height() - outer.height()) / 2);
}

// While a box is up both windows take no input, as if disabled, yet look
// exactly as before (a disabled widget would be drawn grey).
TEST_F(Windows, ErrorBoxBlocksBothWindowsWithoutGreying)
{
    clickTitle();
    ASSERT_TRUE(about->isVisible());
    form->Edit1->setText("x");
    QApplication::setActiveWindow(form);
    // The focus is set before the reference pictures are taken, since a focused button may be
    // drawn differently.
    form->Button1->setFocus();
    QCoreApplication::processEvents();
    // The plot shows what the press drew up to its failure; the rest of the
    // window must look the same.
    auto formLook = [&] {
        // The plot's rectangle is painted black in every picture, which takes it out of the
        // comparison. The temporary painter is gone at the end of its statement, before the image
        // is returned.
        QImage look = form->grab().toImage();
        QPainter(&look).fillRect(form->PaintBox1->geometry(), Qt::black);
        return look;
    };
    const QImage formBefore = formLook(), aboutBefore = about->grab().toImage();
    // Runs inside the press that raised the box. Had the second press got through, it would have
    // raised another box and run this again, so the count of one below covers it.
    presenter.whileShown = [&] {
        EXPECT_EQ(formLook(), formBefore);
        EXPECT_EQ(about->grab().toImage(), aboutBefore);
        QTest::mouseClick(form->Button1, Qt::LeftButton);  // a second press
        QTest::mouseClick(form->Edit2, Qt::LeftButton);    // would take the focus
        QTest::keyClicks(form->Edit2, "9");
        QTest::keyClick(form->Button1, Qt::Key_Space);
        QTest::mouseClick(about->OKButton, Qt::LeftButton);
        QTest::keyClick(about->OKButton, Qt::Key_Return);
    };
    QTest::keyClick(form->Button1, Qt::Key_Space);
    presenter.whileShown = nullptr;
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_TRUE(presenter.boxes[0].formBlocked);
    EXPECT_TRUE(presenter.boxes[0].aboutBlocked);
    EXPECT_EQ(form->Edit2->text(), "1e-13");
    EXPECT_EQ(form->focusWidget(), form->Button1);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(isInputBlocked(form));
    EXPECT_FALSE(isInputBlocked(about));
    // Both windows stay enabled in Qt's sense; the block works by other means, which is why
    // nothing turns grey.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(about->isEnabled());

    // With the About window hidden, the title does not open it under a box;
    // afterwards the windows take input again.
    QTest::mouseClick(about->OKButton, Qt::LeftButton);
    ASSERT_FALSE(about->isVisible());
    presenter.whileShown = [&] { clickTitle(); };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    presenter.whileShown = nullptr;
    EXPECT_EQ(presenter.boxes.size(), 2u);
    EXPECT_FALSE(about->isVisible());
    clickTitle();
    EXPECT_TRUE(about->isVisible());
    // The character is added at the end of 1e-13, which shows that typing reaches the field again.
    QTest::keyClicks(form->Edit2, "9");
    EXPECT_EQ(form->Edit2->text(), "1e-139");
}

TEST(Pictures, SizesAndPalettes)
{
    const QColor vga[] = {"#000000", "#800000", "#008000", "#808000", "#000080", "#800080",
                          "#008080", "#c0c0c0", "#808080", "#ff0000", "#00ff00", "#ffff00",
                          "#0000ff", "#ff00ff", "#00ffff", "#ffffff"};
    auto inPalette = [&](QRgb p) {
        for (const QColor& c : vga)
            if (c.rgb() == (p | 0xff000000u)) return true;
        return false;
    };
    const struct {
        const char* path;
        bool transparent;
    } pictures[] = {{":/programicon.xpm", false}, {":/brenvik.xpm", true}};
    Q_INIT_RESOURCE(resources);
    for (const auto& p : pictures) {
        const QImage img(p.path);
        ASSERT_FALSE(img.isNull()) << p.path;
        EXPECT_EQ(img.size(), QSize(32, 32)) << p.path;
        bool sawTransparent = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb px = img.pixel(x, y);
                if (qAlpha(px) == 0) {
                    sawTransparent = true;
                    continue;
                }
                EXPECT_TRUE(inPalette(px)) << p.path << " " << x << "," << y;
            }
        // Works both ways: one picture must have a fully transparent pixel, the other must have
        // none.
        EXPECT_EQ(sawTransparent, p.transparent) << p.path;
    }
}
