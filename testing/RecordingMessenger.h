#pragma once
// Test support: a Messenger that records every message and answers questions
// from a queue (Yes when the queue is empty).

#include <deque>
#include <vector>

#include "ui/Messenger.h"

namespace fa {

class RecordingMessenger final : public Messenger {
 public:
  Answer show(QWidget*, const Message& message) override {
    shown.push_back(message);
    if (message.buttons == MessageButtons::Ok) return Answer::Ok;
    if (answers.empty()) return Answer::Yes;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<Message> shown;
  std::deque<Answer> answers;
};

}  // namespace fa
