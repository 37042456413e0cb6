#pragma once

// Names for the cases of the parameterised suites. gtest (and ctest through it) shows a case
// by its name, so every table names its rows after what they probe, never by index alone.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace mensurator::testing {

// A test name made of a text: letters and digits kept, signs and points spelt out, anything
// else as one "_": "left 0" is left_0, "-2.5" is minus2point5.
inline std::string identifierOf(std::string_view text) {
    std::string name;
    const auto separate = [&] {
        if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    };
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        } else if (c == '-') {
            name += "minus";
        } else if (c == '+') {
            name += "plus";
        } else if (c == '.') {
            name += "point";
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name.empty() ? "empty" : name;
}

// The shortest decimal text that reads back as the value: 0.04, not 0.040000000000000001.
inline std::string shortestText(double value) {
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

// The name of a case from what `describe` makes of its row (a member such as &Case::name,
// or a function of the row).
template <class Describe>
auto namedBy(Describe describe) {
    return [describe](const auto& info) {
        return identifierOf(std::string(std::invoke(describe, info.param)));
    };
}

// For the tables whose rows carry a `name`.
struct NameOfCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return identifierOf(info.param.name);
    }
};

}  // namespace mensurator::testing
