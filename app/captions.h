// Labels that show their whole captions in the window font.
#pragma once

class QWidget;

// Widens every label below `parent` that is too narrow for its caption.
void growLabelsToCaptions(QWidget* parent);
