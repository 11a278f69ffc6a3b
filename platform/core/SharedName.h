#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

/// A name that many objects carry (a tag, a picture's file name), kept once for the whole program: each
/// carrier holds a pointer to it, so a field of 35,000 clouds keeps one copy of "cloud_0.svg", not 35,000.
/// It reads as the text it holds; names are few, so the table only grows by new ones.
class SharedName {
public:
    SharedName();  ///< the empty name
    SharedName(const char* text) : SharedName(std::string_view(text)) {}
    SharedName(const std::string& text) : SharedName(std::string_view(text)) {}
    SharedName(std::string_view text);

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    bool empty() const { return text_->empty(); }
    const char* c_str() const { return text_->c_str(); }

    bool operator==(const SharedName& other) const { return text_ == other.text_; }  // one copy of each name
    friend bool operator==(const SharedName& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const SharedName& a, const char* b) { return *a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedName& name);

private:
    const std::string* text_;
};

}  // namespace engine
