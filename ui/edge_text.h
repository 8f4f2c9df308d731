#pragma once

// Where catalogue bytes meet the window's text: Windows-1251 becomes QString only here.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace tamvelor {

QString displayText(std::string_view cp1251);

// No value when the text holds a character the code page cannot encode.
std::optional<std::string> catalogueText(const QString& text);

} // namespace tamvelor
