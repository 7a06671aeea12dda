// The main window under load: two hundred presses of Start with random
// field texts (numbers of mixed magnitudes, garbage, texts longer than the
// toolkit's default field limit).  Each press either writes all seven result fields with
// exactly what the Start command gives for the same texts, or leaves every
// one of them alone and shows the command's error.  Under the sanitizer
// build the same run shows that no press leaks or misuses memory.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/appshell.h"
#include "canvas/imagecanvas.h"
#include "text/fault.h"
#include "command/startcommand.h"
#include "app/unit1.h"
#include "app/unit2.h"
#include "core/errors.h"
#include "support/counting.h"
#include "support/windows_fixture.h"

using namespace brenvik;

namespace {

struct RecordingPresenter : MessagePresenter {
    QStringList texts;
    void showCritical(const QString&, const QString& text) override { texts << text; }
};

constexpr int kLongest = 40000;  // past a line edit's default limit, 32 767

// Field texts drawn from a fixed seed: mostly numbers near the start-up
// values over a few decades (so that most presses run a whole sweep),
// some garbage, some texts longer than a line edit takes by default.
class TextSource {
public:
    explicit TextSource(std::uint64_t seed) : rng_(seed) {}

    // Half the presses get numbers only; the others any mix, or one long
    // text among numbers.
    FieldTexts press()
    {
        FieldTexts t;
        const unsigned mode = pick(4);
        const int longField = static_cast<int>(pick(kFieldCount));
        for (int i = 0; i < kFieldCount; ++i) {
            if (mode == 2)
                t[i] = anything(i);
            else if (mode == 3 && i == longField)
                t[i] = longText();
            else
                t[i] = pick(2) == 0 ? kStartupFieldTexts[i] : number(i);
        }
        return t;
    }

private:
    unsigned pick(unsigned n) { return static_cast<unsigned>(rng_() % n); }

    std::string anything(int index)
    {
        const unsigned kind = pick(20);
        if (kind < 8) return kStartupFieldTexts[index];
        if (kind < 14) return number(index);
        if (kind < 17) return garbage();
        if (kind < 19) return longText();
        const char* const odd[] = {"０．５", "1e5000", "1e309", "-0", ".", "  12  ", "1,5", "\t1"};
        return odd[pick(8)];
    }

    // The start-up value's digits with a shifted exponent, sometimes negated.
    std::string number(int index)
    {
        const char* const mantissa[] = {"5", "1", "10", "10", "50", "1", "300"};
        std::string t = pick(8) == 0 ? "-" : "";
        t += mantissa[index];
        const int shift = static_cast<int>(pick(7)) - 3;
        const int exponents[] = {-1, -13, -3, 0, 3, 0, 0};
        t += 'e';
        t += std::to_string(exponents[index] + shift);
        return t;
    }

    std::string garbage()
    {
        static const char alphabet[] = "0123456789.-+eE ,xV";
        std::string t(pick(10), ' ');
        for (char& c : t) c = alphabet[pick(sizeof alphabet - 1)];
        return t;
    }

    // head, then filler up to kLongest characters, then tail.
    static std::string filled(const char* head, char filler, const char* tail)
    {
        std::string t = head;
        t.append(kLongest - t.size() - std::char_traits<char>::length(tail), filler);
        t.append(tail);
        return t;
    }

    std::string longText()
    {
        switch (pick(5)) {
        case 0: return filled("", ' ', "0.5");   // a number after spaces
        case 1: return filled("300", ' ', "");   // and before them
        case 2: return filled("0.", '0', "1");   // scaled to nothing
        case 3: return filled("1", '0', "");     // beyond every range
        default: return filled("", 'x', "");     // a very long message
        }
    }

    std::mt19937_64 rng_;
};

using Load = WindowsFixture<RecordingPresenter>;

}  // namespace

TEST_F(Load, TwoHundredPressesWriteAllResultsOrNone)
{
    TextSource source(20240611);
    int completed = 0, failed = 0;
    for (int press = 0; press < 200; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        const auto inputs = form->inputFields();
        const auto outputs = form->resultFields();
        FieldTexts texts = source.press();
        for (int i = 0; i < kFieldCount; ++i) {
            inputs[i]->setText(QString::fromStdString(texts[i]));
            ASSERT_EQ(inputs[i]->text().toStdString(), texts[i]);  // nothing cut off
        }
        QStringList before;
        for (int i = 0; i < kFieldCount; ++i) {
            before << QString("press %1 field %2").arg(press).arg(i);
            outputs[i]->setText(before.back());
        }

        // The same texts straight through the command.
        ImageCanvas canvas(250, 250);
        CountingReporter reporter;
        StartOptions options;
        options.decimalMark = form->decimalMark();
        options.sweep.reporter = &reporter;
        std::optional<StartResult> expected;
        QString expectedError;
        try {
            expected = runStartCommand(texts, canvas, options);
        } catch (const Exception& e) {
            expectedError = QString::fromStdString(errorBoxText(e.message()));
        }

        presenter.texts.clear();
        form->Button1->click();

        QStringList after;
        for (QLineEdit* f : outputs) after << f->text();
        QStringList boxes = presenter.texts;
        if (reporter.reports > 0) {
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_EQ(boxes.takeFirst(), "exp: OVERFLOW error");
        }
        if (expected) {
            ++completed;
            QStringList written;
            for (const std::string& t : expected->texts) written << QString::fromStdString(t);
            EXPECT_EQ(after, written);
            EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).left(80).toStdString();
        } else {
            ++failed;
            EXPECT_EQ(after, before);
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0], expectedError);
        }
        for (int i = 0; i < kFieldCount; ++i) ASSERT_EQ(inputs[i]->text().toStdString(), texts[i]);
    }
    // The mix exercises both ends.
    EXPECT_GT(completed, 20);
    EXPECT_GT(failed, 20);
}
