// Labels that show their whole captions in the window font.
#pragma once

class QWidget;

// Widens and heightens every label below `parent` that is too small for its
// caption (in pixels); its position stays.
void growLabelsToCaptions(QWidget* parent);
