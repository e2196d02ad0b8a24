#include "service/Lingora.h"

namespace lingora {
namespace {

Lingora* instance = nullptr;  // made by the first request that needs it, destroyed by finalize

}  // namespace

Lingora* Lingora::GetInstance() {
  if (instance == nullptr) instance = new Lingora();
  return instance;
}

void Lingora::DestroyInstance() noexcept {
  delete instance;
  instance = nullptr;
}

}  // namespace lingora
