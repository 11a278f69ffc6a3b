/*
 * Looks up the change counter in the current context.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Context.h"

namespace engine {

// A reference, so changed() increments the context's own count.
BodyRoster& BodyRoster::current() { return Context::current().part<BodyRoster>(); }

}  // namespace engine
