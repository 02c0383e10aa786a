#include "platform/FileMap.h"

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/mman.h>

// A page of a shared map that lies past its file's end raises SIGBUS when touched. Reads run
// under a guard: the handler jumps back out of a faulting read when the fault lies in the map that
// the guard covers, and hands any other fault to the handler that was there before.

namespace {

struct TGuard {
    sigjmp_buf Jump;
    const std::uint8_t* Base;
    qint64 Length;
    TGuard* Outer;
};

thread_local TGuard* CurrentGuard = nullptr;
struct sigaction PreviousAction {};

void OnBusError(int signal, siginfo_t* info, void* context)
{
    TGuard* guard = CurrentGuard;
    const auto* at = static_cast<const std::uint8_t*>(info->si_addr);
    if (guard && at >= guard->Base && at < guard->Base + guard->Length)
        siglongjmp(guard->Jump, 1);
    if (PreviousAction.sa_flags & SA_SIGINFO) {
        PreviousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (PreviousAction.sa_handler != SIG_DFL && PreviousAction.sa_handler != SIG_IGN) {
        PreviousAction.sa_handler(signal);
        return;
    }
    // The fault is not ours: with the old action back, the faulting access runs again and meets it.
    sigaction(SIGBUS, &PreviousAction, nullptr);
}

void InstallHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        // Not blocked while handled, as the jump out of the handler does not restore the mask.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &PreviousAction);
    });
}

} // namespace

TFileMap::~TFileMap()
{
    Unmap();
}

bool TFileMap::Map(int fd, qint64 length)
{
    if (length <= 0 || fd < 0) {
        Unmap();
        return false;
    }
    InstallHandler();
    if (FBase && fd != FFd)
        Unmap();
    void* at = FBase ? ::mremap(FBase, std::size_t(FLength), std::size_t(length), MREMAP_MAYMOVE)
                     : ::mmap(nullptr, std::size_t(length), PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        Unmap();
        return false;
    }
    FBase = static_cast<std::uint8_t*>(at);
    FLength = length;
    FFd = fd;
    return true;
}

void TFileMap::Unmap()
{
    if (FBase)
        ::munmap(FBase, std::size_t(FLength));
    FBase = nullptr;
    FLength = 0;
    FFd = -1;
}

bool TFileMap::Read(qint64 pos, void* out, qint64 n) const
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

bool TFileMap::Run(void (*call)(void*, const std::uint8_t*), void* fn) const
{
    TGuard guard;
    guard.Base = FBase;
    guard.Length = FLength;
    guard.Outer = CurrentGuard;
    // No signal mask is saved: a system call on every read would cost more than the read.
    if (sigsetjmp(guard.Jump, 0) != 0) {
        CurrentGuard = guard.Outer;
        return false;
    }
    CurrentGuard = &guard;
    call(fn, FBase);
    CurrentGuard = guard.Outer;
    return true;
}
