#pragma once
// LineClientFactory: how the model gets the client of a new line. Opening a
// line may block (a widget is queried), so each call runs off the GUI thread
// and returns a future; failures arrive as ClientError. The real factory
// opens engine sessions; tests give their fakes.

#include <QtCore/QFuture>
#include <memory>
#include <string>
#include <vector>

#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

using LineClientPtr = std::shared_ptr<client::LineClient>;

class LineClientFactory {
 public:
  virtual ~LineClientFactory() = default;
  virtual QFuture<LineClientPtr> open(const std::string& port) = 0;
  virtual QFuture<LineClientPtr> simulated() = 0;
  virtual QFuture<LineClientPtr> replayed(const std::vector<std::string>& logs) = 0;
};

// Engine sessions, each opened on a background thread.
class SessionLineClientFactory final : public LineClientFactory {
 public:
  QFuture<LineClientPtr> open(const std::string& port) override;
  QFuture<LineClientPtr> simulated() override;
  QFuture<LineClientPtr> replayed(const std::vector<std::string>& logs) override;
};

}  // namespace veltrix::appmodel
