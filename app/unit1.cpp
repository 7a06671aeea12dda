#include "app/unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <limits>

#include "app/appshell.h"
#include "app/captions.h"
#include "canvas/windowfont.h"
#include "canvas/imagecanvas.h"
#include "text/locale_mark.h"
#include "app/pressobserver.h"
#include "app/unit2.h"
#include "command/startcommand.h"
#include "core/fields.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner)
    : QScrollArea(owner), client_(new QWidget), decimalMark_(brenvik::systemDecimalMark())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(brenvik::windowFont());
    setupUi(client_);

    // The client area fills the window, 688 x 445 at first; scroll bars
    // appear only when it is smaller than the region the controls occupy
    // (650 x 444: the plot's right edge, the last result field's bottom).
    client_->setMinimumSize(650, 444);
    client_->resize(688, 445);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // Tab cycles through the fields only
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(client_);
    viewport()->setBackgroundRole(QPalette::Window);
    resize(688, 445);
    move(312, 182);

    growLabelsToCaptions(client_);
    // Fields take texts of any length (the toolkit would cut them at 32 767
    // characters, silently, and the window would read another number than
    // the command-line tool).
    for (QLineEdit* field : inputFields()) field->setMaxLength(std::numeric_limits<int>::max());
    for (QLineEdit* field : resultFields()) field->setMaxLength(std::numeric_limits<int>::max());
    Label22->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this,
            [this] { brenvik::messageGuard(this, [this] { Button1Click(Button1); }); });

    describeControls();
    FormCreate(this);
    Edit1->setFocus();
}

void TForm1::describeControls()
{
    // For assistive technology only: names and descriptions change no pixel.
    static const char* const inputs[brenvik::kFieldCount] = {
        "セルの面積", "逆方向飽和電流密度", "光電流密度", "直列抵抗", "並列抵抗", "ダイオード理想係数", "温度"};
    static const char* const results[brenvik::kFigureCount] = {
        "開放電圧", "短絡電流", "最大電力", "曲線因子", "変換効率", "開放点の微分抵抗", "短絡点の微分抵抗"};
    auto label = [](const char* name, const char* unit) {
        return *unit ? QStringLiteral("%1 [%2]").arg(QLatin1String(name), QLatin1String(unit)) : QLatin1String(name);
    };
    for (int i = 0; i < brenvik::kFieldCount; ++i) {
        const auto& in = brenvik::kParameterFields[static_cast<std::size_t>(i)];
        inputFields()[static_cast<std::size_t>(i)]->setAccessibleName(label(in.name, in.unit));
        inputFields()[static_cast<std::size_t>(i)]->setAccessibleDescription(
            QStringLiteral("入力: %1").arg(QString::fromUtf8(inputs[i])));
        const auto& out = brenvik::kFigureFields[static_cast<std::size_t>(i)];
        resultFields()[static_cast<std::size_t>(i)]->setAccessibleName(label(out.name, out.unit));
        resultFields()[static_cast<std::size_t>(i)]->setAccessibleDescription(
            QStringLiteral("シミュレーション結果: %1").arg(QString::fromUtf8(results[i])));
    }
    Button1->setAccessibleName(QStringLiteral("Start"));
    Button1->setAccessibleDescription(QStringLiteral("入力値で I-V 特性を計算して描きます"));
    PaintBox1->setAccessibleName(QStringLiteral("太陽電池のI-V特性"));
    PaintBox1->setAccessibleDescription(QStringLiteral("最後の Start で描いた I-V 曲線 (右クリックでメニュー、Ctrl+E で解析ウィンドウ)"));
}

std::array<QLineEdit*, 7> TForm1::inputFields() const
{
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7};
}

std::array<QLineEdit*, 7> TForm1::resultFields() const
{
    return {Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14};
}

void TForm1::FormCreate(QObject* /*Sender*/)
{
    // The plot area is placed by four separate changes, one coordinate at a
    // time (each its own move or resize).
    PaintBox1->move(PaintBox1->x(), 40);
    PaintBox1->move(400, PaintBox1->y());
    PaintBox1->resize(250, PaintBox1->height());
    PaintBox1->resize(PaintBox1->width(), 250);
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    brenvik::FieldTexts texts;
    const auto inputs = inputFields();
    for (int i = 0; i < brenvik::kFieldCount; ++i) texts[i] = inputs[i]->text().toStdString();

    brenvik::BoxMathErrorReporter reporter;
    brenvik::StartOptions options;
    options.decimalMark = decimalMark_;
    options.sweep.reporter = &reporter;

    // Show whatever was drawn, also when the command fails half-way.
    struct Repaint {
        PlotArea* area;
        ~Repaint() { area->update(); }
    } repaint{PaintBox1};

    if (pressObserver_) pressObserver_->pressStarting(texts, decimalMark_, options);
    const brenvik::StartResult result = [&] {
        try {
            return brenvik::runStartCommand(texts, PaintBox1->canvas(), options);
        } catch (const std::exception& error) {
            if (pressObserver_) pressObserver_->pressFailed(error);
            throw;
        }
    }();
    const auto outputs = resultFields();
    for (int i = 0; i < brenvik::kFigureCount; ++i) {
        outputs[i]->setText(QString::fromStdString(result.texts[i]));
        // Shown from its first character, with the field's inner margin, also
        // when longer than the field (setText leaves it scrolled to its end).
        outputs[i]->setCursorPosition(0);
    }
    if (pressObserver_) pressObserver_->pressCompleted(result);
}

void TForm1::Label22Click(QObject* /*Sender*/)
{
    if (aboutBox_ && !aboutBox_->isVisible()) aboutBox_->setVisible(true);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // A click is a left press and release on the label.
    if (watched == Label22) {
        if (event->type() == QEvent::MouseButtonPress) {
            labelPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease && labelPressed_) {
            labelPressed_ = false;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && Label22->rect().contains(mouse->position().toPoint()))
                brenvik::messageGuard(this, [this] { Label22Click(Label22); });
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) decimalMark_ = brenvik::systemDecimalMark();
    QScrollArea::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The main window: closing it ends the program, even with the About
    // window still open.
    event->accept();
    QCoreApplication::quit();
}
