#pragma once

#include <cstddef>
#include <exception>
#include <iterator>
#include <utility>

namespace mensurator {

// The error numbers of the runtime this program recreates; only the code matters to callers.
enum class FaultCode : int {
    IllegalFunctionCall = 5,
    Overflow = 6,
    DivisionByZero = 11,
};

const char* faultMessage(FaultCode code) noexcept;

// Raised by an operation given an argument outside its valid range, or by an arithmetic
// overflow. A fault abandons the step that raised it and nothing else (see oneStep).
class Fault : public std::exception {
  public:
    explicit Fault(FaultCode code) noexcept : code_(code) {}
    FaultCode code() const noexcept { return code_; }
    const char* what() const noexcept override { return faultMessage(code_); }

  private:
    FaultCode code_;
};

[[noreturn]] void raiseFault(FaultCode code);

// The program's rule for faults: runs one step; a Fault raised inside it abandons that step
// and is swallowed silently, so the caller goes on with its next step. Anything that is not
// a Fault (a programming error, the end of a test's scripted keyboard) passes through.
// Returns whether the step ran to its end. Screen writes are steps of their own already (see
// StepScreen); this marks a step that spans more than one write, or a computation and a write.
template <class Step>
bool oneStep(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const Fault&) {
        return false;
    }
}

// The program's one rule for looking something up by its number: position 1 is the first
// element, and a position outside the table is a fault, like any other argument out of range.
template <class Table>
decltype(auto) itemAt(Table& table, int position) {
    if (position < 1 || position > static_cast<int>(std::size(table))) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    return table[static_cast<std::size_t>(position - 1)];
}

}  // namespace mensurator
