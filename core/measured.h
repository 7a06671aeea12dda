// A point of a measured I-V curve, as the fit takes it.  Reading one from a
// file is the text layer's (text/measured.h).
#pragma once

namespace brenvik {

struct MeasuredPoint {
    double V;  // terminal voltage, V
    double I;  // current, A, with the file's sign
};

}  // namespace brenvik
