#pragma once
#include <string>

#include "platform/core/Component.h"

/// Base of every advertising network component. `defineSymbolString` names the network's build switch;
/// each network answers a constant and ignores assignment.
class AdNetwork : public engine::Component {
public:
    virtual std::string getDefineSymbolString() const = 0;
    virtual void setDefineSymbolString(const std::string& value) = 0;
};
