#include "runtime/numeric.hpp"

#include <cfloat>
#include <cmath>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode
// happens to be. The difference to the floor is exact, so the tie test is exact too.
long double roundHalfToEven(long double value) {
    const long double below = std::floor(value);
    const long double fraction = value - below;
    const bool belowIsOdd = std::fmod(below, 2.0L) != 0.0L;
    if (fraction > 0.5L || (fraction == 0.5L && belowIsOdd)) {
        return below + 1.0L;
    }
    return below;
}

}  // namespace

std::int16_t toInt16(long double value) {
    // Checked before rounding, so NaN and the infinities never reach floor.
    if (!(value >= -32768.5L && value < 32767.5L)) {
        raiseFault(FaultCode::Overflow);
    }
    return static_cast<std::int16_t>(roundHalfToEven(value));
}

double toDouble(long double value) {
    if (std::isnan(value)) {
        raiseFault(FaultCode::Overflow);
    }
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) {
        raiseFault(FaultCode::Overflow);
    }
    return rounded;
}

long double divide(long double dividend, long double divisor) {
    if (divisor == 0.0L) {
        raiseFault(FaultCode::DivisionByZero);
    }
    return dividend / divisor;
}

}  // namespace mensurator
