/*
 * Returns the one SharedState, made on first call, living until exit.
 */
#include "common/shared_state.h"

namespace mobu {

SharedState& Shared() {
  static SharedState state;
  return state;
}

}  // namespace mobu
