#pragma once
#include "platform/prefs/PrefsStore.h"

namespace test {
/// A fresh in-memory store for the lifetime of a test.
struct PrefsMemory {
    PrefsMemory() { engine::PrefsStore::openInMemory(); }
    ~PrefsMemory() { engine::PrefsStore::openInMemory(); }
};
}  // namespace test
