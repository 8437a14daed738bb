/*
 * Wraps a plain function pointer in an engine::ConsoleCommand whose run closure checks the
 * argument count, converts the texts to the parameter types and then calls the function.
 * Conversion fills a tuple slot by slot; the first text that fails leaves a message that stops the
 * later conversions and the call. A wrong count or a bad text comes back as the command's output,
 * while an exception thrown by the bound function passes through to whoever called run.
 */
#pragma once
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/DebugConsole.h"

namespace OstraModules::CommandHandler {

/// Turns a static method with typed parameters into a console command that takes its arguments
/// as text: `CommandBinder::Bind("PlayVibration", {"kind"}, &VibrationCommandHandler::PlayVibration)`.
/// Integers, floats, booleans (true/false/1/0), strings and named enums are converted; a wrong
/// count or a text that does not convert answers with a message instead of running.
class CommandBinder {
public:
    template <class R, class... A>
    static engine::ConsoleCommand Bind(std::string name, std::vector<std::string> parameterNames, R (*method)(A...)) {
        static_assert(std::is_void_v<R> || std::is_convertible_v<R, std::string>, "a command returns nothing or text");
        engine::ConsoleCommand c;
        c.name = name;
        c.parameterNames = parameterNames;
        // The closure holds its own copies of both names and the function pointer, so it stays
        // valid after Bind returns.
        c.run = [name, parameterNames, method](const std::vector<std::string>& args) -> std::string {
            if (args.size() != sizeof...(A)) return CountMessage(name, parameterNames, sizeof...(A), args.size());
            std::string error;
            // std::decay_t drops const and references, so a const std::string& parameter is stored
            // as a std::string that the tuple keeps alive during the call.
            auto values = Convert<std::decay_t<A>...>(args, parameterNames, error, std::index_sequence_for<A...>{});
            if (!error.empty()) return name + ": " + error;
            if constexpr (std::is_void_v<R>) {
                std::apply(method, std::move(values));
                return std::string();
            } else {
                return std::string(std::apply(method, std::move(values)));
            }
        };
        return c;
    }

    /// One text argument as a value of T; false (with a message) when it does not convert.
    template <class T>
    static bool ConvertArg(const std::string& text, T& out, std::string& expected) {
        if constexpr (std::is_same_v<T, std::string>) {
            out = text;
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            // bool has to be tested before the integral branch: std::is_integral_v<bool> is true,
            // but from_chars has no bool overload.
            expected = "true or false";
            if (text == "true" || text == "1") out = true;
            else if (text == "false" || text == "0") out = false;
            else return false;
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            expected = "a whole number";
            // from_chars reports overflow and the end check refuses trailing text: for an int,
            // "12" gives 12, while "12x", "+5" and "" fail.
            const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
            return r.ec == std::errc() && r.ptr == text.data() + text.size();
        } else if constexpr (std::is_floating_point_v<T>) {
            expected = "a number";
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // An empty text needs its own test, because strtod then stops at the start, which is
            // also the end.
            if (text.empty() || end != text.c_str() + text.size()) return false;
            out = static_cast<T>(v);
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            expected = "one of";
            // The labels are collected while searching, so after a failure the message lists them
            // all. The number of a named value works too: "German" and "15" both give
            // SystemLanguage::German.
            for (auto& [value, label] : engine::EnumNames<T>::Get()) {
                expected += std::string(" ") + label;
                if (text == label || text == std::to_string(static_cast<int>(value))) {
                    out = value;
                    return true;
                }
            }
            return false;
        } else {
            // The condition depends on T, so it fires only when this branch is instantiated for an
            // unsupported type.
            static_assert(sizeof(T) == 0, "this parameter type cannot be given on the console");
        }
    }

private:
    // Builds for example "PlayVibration takes 1 argument (kind), got 0"; the bracketed list is
    // left out when there are no parameter names.
    static std::string CountMessage(const std::string& name, const std::vector<std::string>& parameterNames,
                                    std::size_t wanted, std::size_t got) {
        std::string list;
        for (const auto& p : parameterNames) list += (list.empty() ? "" : ", ") + p;
        return name + " takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s") +
               (list.empty() ? "" : " (" + list + ")") + ", got " + std::to_string(got);
    }

    template <class... T, std::size_t... I>
    static std::tuple<T...> Convert([[maybe_unused]] const std::vector<std::string>& args,
                                    [[maybe_unused]] const std::vector<std::string>& names,
                                    [[maybe_unused]] std::string& error, std::index_sequence<I...>) {
        // The fold over the comma runs left to right, so the error concerns the first bad
        // argument. A parameter without a name is called by its position, "argument 2" for I = 1.
        std::tuple<T...> values{};
        (ConvertOne(args[I], std::get<I>(values), I < names.size() ? names[I] : "argument " + std::to_string(I + 1), error), ...);
        return values;
    }

    template <class T>
    static void ConvertOne(const std::string& text, T& out, const std::string& parameter, std::string& error) {
        // Keeps the first error from being overwritten by later arguments.
        if (!error.empty()) return;
        std::string expected;
        if (!ConvertArg(text, out, expected)) error = "\"" + text + "\" is not a valid " + parameter + " (expected " + expected + ")";
    }
};

}  // namespace OstraModules::CommandHandler
