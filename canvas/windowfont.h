// The font of both windows and of the plot's label.
#pragma once

#include <QFont>

namespace brenvik {

// The legacy Japanese face where installed, else its metric twin or the
// nearest proportional Gothic; 12 pixels high, not antialiased.
QFont windowFont();

}  // namespace brenvik
