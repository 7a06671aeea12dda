#include "canvas/windowfont.h"

#include <QStringList>

namespace brenvik {

QFont windowFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                   QStringLiteral("IPAPGothic")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(12);
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    // The face is a bitmap-hinted screen font at this size: crisp glyphs in
    // the one text colour, no grey edges over the white cell.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

}  // namespace brenvik
