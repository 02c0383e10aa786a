#pragma once
// Result of a reader: a value, or an error with its code, the byte offset where it was found and a text.
// It sits in the lowest layer so that the platform wrappers report the same way as the readers above.
// A result is [[nodiscard]]: a failure is passed up (KY_TRY) or handled, never dropped unseen.

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

enum class TReadError {
    None,
    Truncated,      // the data ends before a field or section does
    BadMagic,       // version word, signature or magic number not recognised
    BadHeader,      // a header field outside its legal range
    Inconsistent,   // sections or counts that contradict each other
    Io,             // the underlying stream failed
    Refused,        // input that is well formed but not allowed (a name leaving its folder)
    NoMemory,       // memory for what the data holds cannot be had
};

struct TError {
    TReadError Code { TReadError::None };
    std::int64_t Offset { 0 };
    QString Text;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : FValue(std::move(value)) { }
    Result(TError error) : FError(std::move(error)) { }

    static Result Fail(TReadError code, std::int64_t offset, QString text)
    {
        return Result(TError { code, offset, std::move(text) });
    }

    bool ok() const { return FValue.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *FValue; }
    T& value() & { return *FValue; }
    T&& value() && { return std::move(*FValue); }
    const T& operator*() const& { return *FValue; }
    const T* operator->() const { return &*FValue; }
    const TError& error() const { return FError; }

private:
    std::optional<T> FValue;
    TError FError;
};

// A step that gives nothing back but may fail (loading into an object, writing a file).
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(TError error) : FError(std::move(error)), FOk(false) { }

    static Result Fail(TReadError code, std::int64_t offset, QString text)
    {
        return Result(TError { code, offset, std::move(text) });
    }

    bool ok() const { return FOk; }
    explicit operator bool() const { return FOk; }
    const TError& error() const { return FError; }

private:
    TError FError;
    bool FOk { true };
};

// The value KY_TRY gives: a Result<T>'s value moved out, nothing for a Result<void>.
template <typename T>
T KyTryValue(Result<T>&& result) { return std::move(result).value(); }
inline void KyTryValue(Result<void>&&) { }

// Passes a failure up: the enclosing function, which returns some Result, returns expr's error;
// otherwise gives expr's value (auto x = KY_TRY(f());), or nothing for a Result<void> (KY_TRY(g());).
// A GNU statement expression, which gcc and clang both take.
#define KY_TRY(expr)                          \
    ({                                        \
        auto ky_try_ = (expr);                \
        if (!ky_try_)                         \
            return ky_try_.error();           \
        KyTryValue(std::move(ky_try_));       \
    })
