#pragma once
#include <string>

#include "platform/core/Component.h"

/// The run's timer: the game time played in the current run, counted only while a run is in progress.
class Timer : public engine::Component {
public:
    float timer = 0.0f;  ///< seconds of the current run
    static inline engine::Ref<Timer> instance;

    void ResetTimer();
    /// Starts one more counting loop (each running loop adds the frame time).
    void StartTimerRoutine(bool reset);
    engine::Routine StartTimer();
    /// Formats seconds by a named pattern ("0:00.00", "#0:00", ...), as Util::FloatToTime does but without its
    /// "custom" pattern; "error" for that and any unknown pattern.
    static std::string FloatToTime(float toConvert, const std::string& format);

protected:
    void onCreate() override;
};
