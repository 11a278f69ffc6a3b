#pragma once
#include <string>

#include "platform/core/Component.h"

/// Shares a screenshot of the drawn screen with a text, through the operating system's share sheet.
class ShareManager : public engine::Component {
public:
    std::string shareMessage;  ///< scene setting
    static inline engine::Ref<ShareManager> instance;

    void share();

protected:
    void onCreate() override;
};
