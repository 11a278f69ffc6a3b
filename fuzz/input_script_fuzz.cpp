// Any bytes as an input script: either a script or InputScript::Error with one short line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/Context.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Context context;  // feeding a script reaches the engine's input state
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::InputScript script = engine::InputScript::parse(text, "fuzz.json", {540.0f, 960.0f});
        for (std::uint64_t frame = 0; frame < 4 && !script.finished(); ++frame) script.feed(frame, 0.5 * frame);
    } catch (const engine::InputScript::Error& e) {
        const std::string message = e.what();
        if (message.find('\n') != std::string::npos || message.size() > 1000) std::abort();
    }
    return 0;
}
