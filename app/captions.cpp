#include "app/captions.h"

#include <QLabel>

void growLabelsToCaptions(QWidget* parent)
{
    // Labels size themselves to their captions: where this face's metrics
    // run wider than the designed sizes, grow rather than clip the text.
    // A word-wrapping label keeps its width and wraps instead.
    for (QLabel* label : parent->findChildren<QLabel*>()) {
        if (label->wordWrap()) continue;
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        if (textWidth > label->width()) label->resize(textWidth, label->height());
    }
}
