#pragma once
#include <functional>
#include <string>

namespace havenlicht::win {

enum class MessageIcon { Error, Warning, Information };

// One shown message, UTF-16.
struct Message {
  std::wstring text;
  std::wstring caption;
  MessageIcon icon;
};

// Every message of the program goes through here: a modal box with a single
// OK button, modal to the whole application: its windows take no other input
// while it is open.
void ShowMessage(const std::wstring& text, const std::wstring& caption, MessageIcon icon);
// The same for the program's own texts, Windows-1252 bytes.
void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon);

// Tests replace the box with a sink that records (and answers) the message.
// An empty function restores the real box.
using MessageSink = std::function<void(const Message&)>;
void SetMessageSink(MessageSink sink);

}  // namespace havenlicht::win
