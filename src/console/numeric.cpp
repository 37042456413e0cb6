/*
 * Narrows long double values and divides them, raising a fault where a conversion meets NaN or
 * leaves the target's range, or where the divisor is zero.
 */
#include "console/numeric.hpp"

#include <cfloat>
#include <cmath>

#include "console/fault.hpp"

namespace mensurator {

std::int16_t toInt16(long double value) {
    if (std::isnan(value)) {
        raiseFault(FaultCode::Overflow);
    }
    // nearbyintl rounds in the current mode, which is round-to-nearest-even.
    const long double rounded = std::nearbyintl(value);
    // Tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 rounds to the even
    // 32768 and faults.
    if (rounded < -32768.0L || rounded > 32767.0L) {
        raiseFault(FaultCode::Overflow);
    }
    return static_cast<std::int16_t>(rounded);
}

double toDouble(long double value) {
    if (std::isnan(value)) {
        raiseFault(FaultCode::Overflow);
    }
    const double rounded = static_cast<double>(value);
    // Catches an infinite input as well as a finite one too large for a double.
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
