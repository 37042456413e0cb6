#pragma once

#include "runtime/fault.hpp"

namespace mensurator {

// The digit loops of the converters end for every finite value, but only because a power
// overflows (a fault) or a remainder shrinks; rounding beyond 2^53 makes the second hard to
// see. A budget makes the end certain: a computation that runs past it raises Overflow, so
// no value, however large, can hang a converter.
class LoopBudget {
  public:
    // Generous for the largest double: about 1100 doublings for each of 53 set bits, or
    // some 310 powers of ten for each of 310 decimal positions.
    static constexpr long Steps = 1L << 18;

    void spend() {
        if (--left_ < 0) {
            raiseFault(FaultCode::Overflow);
        }
    }

  private:
    long left_ = Steps;
};

}  // namespace mensurator
