#pragma once
#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace framework {

// The show arguments of a screen: an array of dynamically typed values (ints, texts, callbacks,
// pointers to game objects ...), handed to OnUIShow and, one by one, to OnUIShowArgs.
using UIArgs = std::vector<std::any>;

// Packs values into show arguments (const char* becomes std::string).
template <class... A>
UIArgs MakeUIArgs(A&&... values) {
    UIArgs out;
    out.reserve(sizeof...(A));
    auto add = [&out](auto&& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
            out.emplace_back(std::string(v));
        else
            out.emplace_back(std::forward<decltype(v)>(v));
    };
    (add(std::forward<A>(values)), ...);
    return out;
}

namespace detail {

// Readable C++ name of a type, for error lines.
std::string UIArgTypeName(const std::type_info& type);

// Stores v in out only when out then holds exactly the same number (no sign flip, no wrap, no
// rounding, no NaN or infinity into an integer).
template <class N, class V>
bool KeepNumber(V v, N& out) {
    if constexpr (std::is_integral_v<N> && std::is_integral_v<V>) {
        if (!std::in_range<N>(v)) return false;
    } else if constexpr (std::is_integral_v<N>) {
        if (!std::isfinite(v) || std::trunc(v) != v) return false;
        const long double wide = v;
        if (wide < static_cast<long double>(std::numeric_limits<N>::min()) ||
            wide > static_cast<long double>(std::numeric_limits<N>::max()))
            return false;
    } else {
        if constexpr (std::is_floating_point_v<V>) {
            if (std::isnan(v)) {
                out = std::numeric_limits<N>::quiet_NaN();
                return true;
            }
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<N>::max()) return false;
        }
        const N n = static_cast<N>(v);
        // long double holds every value of the sources exactly, so this compares the numbers.
        if (static_cast<long double>(n) != static_cast<long double>(v)) return false;
        out = n;
        return true;
    }
    out = static_cast<N>(v);
    return true;
}

template <class N>
bool NumberFrom(const std::any& a, N& out) {
    const std::type_info& t = a.type();
    if (t == typeid(int)) return KeepNumber(std::any_cast<int>(a), out);
    if (t == typeid(long)) return KeepNumber(std::any_cast<long>(a), out);
    if (t == typeid(long long)) return KeepNumber(std::any_cast<long long>(a), out);
    if (t == typeid(unsigned)) return KeepNumber(std::any_cast<unsigned>(a), out);
    if (t == typeid(unsigned long)) return KeepNumber(std::any_cast<unsigned long>(a), out);
    if (t == typeid(unsigned long long)) return KeepNumber(std::any_cast<unsigned long long>(a), out);
    if (t == typeid(float)) return KeepNumber(std::any_cast<float>(a), out);
    if (t == typeid(double)) return KeepNumber(std::any_cast<double>(a), out);
    return false;
}

// Converts one argument to a parameter's type; false when it cannot.
template <class T>
bool ArgAs(const std::any& a, T& out) {
    if (a.type() == typeid(T)) {
        out = std::any_cast<T>(a);
        return true;
    }
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                  !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>) {
        return NumberFrom(a, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (a.type() == typeid(const char*)) {
            out = std::any_cast<const char*>(a);
            return true;
        }
        if (a.type() == typeid(std::string_view)) {
            out = std::string(std::any_cast<std::string_view>(a));
            return true;
        }
        return false;
    } else if constexpr (std::is_pointer_v<T>) {
        if (a.type() == typeid(std::nullptr_t)) {
            out = nullptr;
            return true;
        }
        using Pointee = std::remove_pointer_t<T>;
        if constexpr (std::is_const_v<Pointee>) {
            if (a.type() == typeid(std::remove_const_t<Pointee>*)) {
                out = std::any_cast<std::remove_const_t<Pointee>*>(a);
                return true;
            }
        }
        return false;
    } else {
        return false;
    }
}

template <class Tuple, size_t... I>
bool ConvertAll(const UIArgs& args, Tuple& values, std::string& error, std::index_sequence<I...>) {
    bool ok = true;
    auto one = [&](auto index, auto& slot) {
        if (!ok) return;
        if (!ArgAs(args[index], slot)) {
            ok = false;
            error = "argument " + std::to_string(index) + " is " + UIArgTypeName(args[index].type()) +
                    ", expected " + UIArgTypeName(typeid(slot));
        }
    };
    (one(std::integral_constant<size_t, I>{}, std::get<I>(values)), ...);
    return ok;
}

}  // namespace detail

// Calls self->*method with the elements of args as its parameters, in order. A count or type that
// does not fit is an error line naming the screen class, and the method is not called. Screens
// that declare OnUIShowArgs forward IUIStackBehaviour::DeliverShowArgs here. Returns true when
// the method ran.
template <class Self, class C, class... P>
requires std::derived_from<Self, C>
bool InvokeShowArgs(Self* self, void (C::*method)(P...), const UIArgs& args) {
    const std::string where = detail::UIArgTypeName(typeid(Self)) + ".OnUIShowArgs: ";
    if (args.size() != sizeof...(P)) {
        engine::Log::Error(where + "expects " + std::to_string(sizeof...(P)) + " arguments, got " +
                           std::to_string(args.size()));
        return false;
    }
    std::tuple<std::remove_cvref_t<P>...> values;
    std::string error;
    if (!detail::ConvertAll(args, values, error, std::index_sequence_for<P...>{})) {
        engine::Log::Error(where + error);
        return false;
    }
    std::apply([&](auto&... v) { (static_cast<C*>(self)->*method)(v...); }, values);
    return true;
}

}  // namespace framework
