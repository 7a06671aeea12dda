#include "app/captions.h"

#include <QLabel>
#include <algorithm>

void growLabelsToCaptions(QWidget* parent)
{
    // Labels size themselves to their captions: where this face's metrics
    // run wider or taller than the designed sizes, grow rather than clip the
    // text.  The captions sit at the top left, so growing right and down
    // keeps every glyph where it was and shows the rows below the baseline
    // (bracket feet, the tail of a "p").  A word-wrapping label keeps its
    // width and wraps instead; a label without a caption keeps its size.
    for (QLabel* label : parent->findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty()) continue;
        const QFontMetrics fm = label->fontMetrics();
        const int width = std::max(label->width(), fm.horizontalAdvance(label->text()));
        const int height = std::max(label->height(), fm.height());
        if (width != label->width() || height != label->height()) label->resize(width, height);
    }
}
