// The help button beside a finding.

#include "veltrix/ui/report/finding_help_link.hpp"

#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// A help button that looks up its topic once, when built, and passes it to the callback on a
// click; a finding without a topic leaves the button hidden.
FindingHelpLink::FindingHelpLink(std::string_view finding_id,
                                 std::function<void(const QString&)> open_help, QWidget* parent)
    : QToolButton(parent), topic_(finding_help_topic(finding_id)) {
  setObjectName(QStringLiteral("findingHelp"));
  setAutoRaise(true);
  setIcon(
      symbol_icon(QStringLiteral("questionmark.circle"), palette().color(QPalette::WindowText)));
  scale_icon(this, 12);
  setToolTip(tr("Help"));
  setAccessibleName(tr("Help"));
  setVisible(topic_.has_value());
  // The zero size keeps the button from taking room even if something shows it later.
  if (!topic_) setFixedSize(0, 0);
  // The button's connection owns the callback, which may be empty.
  connect(this, &QToolButton::clicked, this, [this, open_help = std::move(open_help)] {
    if (topic_ && open_help) open_help(*topic_);
  });
}

}  // namespace veltrix::ui
