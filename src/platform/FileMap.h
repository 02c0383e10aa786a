#pragma once
// A read-only shared map of an open file, so that readers reach its bytes without a system call
// and see at once what any opener writes. Another opener may shorten the file under the map, and
// a page past the file's end then faults; every read here turns that fault into a failed read.

#include <QtGlobal>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace filemap_detail {

// The guarded read a thread is in. A fault inside its map gets a page of zeros put in place of
// the one the file no longer holds, and the read goes on and fails when it ends: a read costs two
// stores, not a saved context, as table scans read through here once a record.
struct TGuard {
    const std::uint8_t* Base;
    qint64 Length;
    volatile std::sig_atomic_t Faulted;
    TGuard* Outer;
};

inline thread_local TGuard* CurrentGuard = nullptr;

} // namespace filemap_detail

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
    bool Read(qint64 pos, void* out, qint64 n) const
    {
        if (pos < 0 || n < 0 || pos > FLength || n > FLength - pos)
            return false;
        if (n == 0)
            return true;
        struct TCopy {
            qint64 Pos;
            void* Out;
            qint64 N;
            void operator()(const std::uint8_t* base) const { std::memcpy(Out, base + Pos, std::size_t(N)); }
        } copy { pos, out, n };
        return Guarded(copy);
    }
    // Calls f(base) with the map's first byte; false when f touched a page that the file no
    // longer holds, which f read as zeros; the map is then given up, to be made again by the next
    // Map. f must not touch bytes past Length().
    template <class F>
    bool Guarded(F& f) const
    {
        using filemap_detail::CurrentGuard;
        if (!FBase)
            return false;
        filemap_detail::TGuard guard { FBase, FLength, 0, CurrentGuard };
        CurrentGuard = &guard;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        f(static_cast<const std::uint8_t*>(FBase));
        std::atomic_signal_fence(std::memory_order_seq_cst);
        CurrentGuard = guard.Outer;
        if (guard.Faulted == 0)
            return true;
        // The zero pages put in hide the file's bytes, should it grow again.
        release();
        return false;
    }

    // Asks for the bytes at pos to be brought into the cache; touches nothing, so a page past the
    // file's end does no harm.
    void Prefetch(qint64 pos) const
    {
        if (pos >= 0 && pos < FLength)
            __builtin_prefetch(FBase + pos);
    }

private:
    void release() const;

    mutable std::uint8_t* FBase { nullptr };
    mutable qint64 FLength { 0 };
    mutable int FFd { -1 };
};
