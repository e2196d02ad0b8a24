#include "dictionary/IndexHash.h"

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <random>

namespace quillon_private {

IndexHashKey DrawIndexHashKey() noexcept {
  IndexHashKey key;
  // 16 bytes come whole, after waiting only while the kernel's pool fills at boot; a signal can
  // interrupt that wait alone.
  ssize_t got;
  do {
    got = getrandom(&key, sizeof key, 0);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof key)) return key;

  // A kernel or sandbox without getrandom. The hash stays correct with any key; only its secrecy
  // weakens down this road.
  try {
    std::random_device device;
    key.k0 = std::uint64_t{device()} << 32 | device();
    key.k1 = std::uint64_t{device()} << 32 | device();
    return key;
  } catch (...) {
  }
  key.k0 = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  key.k1 = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&key)) ^
           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return key;
}

}  // namespace quillon_private
