#pragma once
// FindingHelpLink: the small help button beside a finding: it opens the help
// page of the topic that explains the finding's message id, and is hidden
// when no topic explains it. GUI thread.

#include <QtWidgets/QToolButton>
#include <functional>
#include <optional>
#include <string_view>

namespace veltrix::ui {

class FindingHelpLink final : public QToolButton {
  Q_OBJECT

 public:
  // `open_help` shows a help topic address in the help window.
  FindingHelpLink(std::string_view finding_id, std::function<void(const QString&)> open_help,
                  QWidget* parent = nullptr);

  // The topic opened; none when the button is hidden.
  const std::optional<QString>& topic() const { return topic_; }

 private:
  std::optional<QString> topic_;
};

}  // namespace veltrix::ui
