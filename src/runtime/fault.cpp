/*
 * Supplies the text behind Fault::what() and the throw that oneStep catches.
 */
#include "runtime/fault.hpp"

namespace mensurator {

const char* faultMessage(FaultCode code) noexcept {
    switch (code) {
        case FaultCode::IllegalFunctionCall:
            return "Illegal function call";
        case FaultCode::Overflow:
            return "Overflow";
        case FaultCode::DivisionByZero:
            return "Division by zero";
    }
    // Only a value that is no enumerator gets here.
    return "Unknown fault";
}

void raiseFault(FaultCode code) {
    throw Fault(code);
}

}  // namespace mensurator
