#pragma once
// A read-only shared map of an open file, so that readers reach its bytes without a system call
// and see at once what any opener writes. Another opener may shorten the file under the map, and
// a page past the file's end then faults; every read here turns that fault into a failed read.

#include <QtGlobal>

#include <cstdint>

class TFileMap {
public:
    TFileMap() = default;
    ~TFileMap();
    TFileMap(const TFileMap&) = delete;
    TFileMap& operator=(const TFileMap&) = delete;

    // Maps bytes 0 .. length of the open file fd (again, when mapped already); the map may run
    // past the file's end, so that the file can grow into it. False, and nothing mapped, when the
    // length is 0 or the system refuses.
    bool Map(int fd, qint64 length);
    void Unmap();
    bool Mapped() const { return FBase != nullptr; }
    qint64 Length() const { return FLength; }

    // Copies n bytes at pos; false when they pass the map or the file no longer holds them.
    bool Read(qint64 pos, void* out, qint64 n) const;
    // Calls f(base) with the map's first byte; false when f touched a page that the file no
    // longer holds, f then being left at that point. f must not make objects that need their
    // destructor run, nor touch bytes past Length().
    template <class F>
    bool Guarded(F& f) const
    {
        return FBase && Run([](void* fn, const std::uint8_t* base) { (*static_cast<F*>(fn))(base); }, &f);
    }

    // Asks for the bytes at pos to be brought into the cache; touches nothing, so a page past the
    // file's end does no harm.
    void Prefetch(qint64 pos) const
    {
        if (pos >= 0 && pos < FLength)
            __builtin_prefetch(FBase + pos);
    }

private:
    bool Run(void (*call)(void*, const std::uint8_t*), void* fn) const;

    std::uint8_t* FBase { nullptr };
    qint64 FLength { 0 };
    int FFd { -1 };
};
