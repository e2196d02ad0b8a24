// The process-wide manager: per-applet locales and loaded dictionaries, kept until finalize.
#pragma once

namespace lingora {

class Lingora {
 public:
  // The process-wide manager, made on first use. Never null.
  static Lingora* GetInstance();
  // Destroys the process-wide manager and everything it caches; the next GetInstance makes a new one.
  static void DestroyInstance() noexcept;

  Lingora() = default;
  Lingora(const Lingora&) = delete;
  Lingora& operator=(const Lingora&) = delete;
  ~Lingora() = default;
};

}  // namespace lingora
