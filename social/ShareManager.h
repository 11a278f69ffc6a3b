#pragma once
#include <string>

#include "platform/core/Component.h"

/// The screenshot share: sends a screenshot of the drawn screen with a text through the operating system's share sheet.
class ShareManager : public engine::Component {
public:
    std::string shareMessage;  ///< scene setting
    static inline engine::Ref<ShareManager> instance;

    void share();

protected:
    void onCreate() override;
};
