#pragma once
// The core, its facts and actions and the feature models, declared for the
// headers that only hold references to them (a view's `Models`, a model's
// siblings); a source that calls one includes that model's own header.

namespace veltrix::appmodel {

class AppModel;
class CoreFacts;
class CoreActions;
struct ModelServices;
class Readings;
class OutputFacts;
class LineHolds;
struct OpenedPorts;
class AssistantModel;
class ConnectModel;
class ReadingModel;
class WatchModel;
class KnowledgeModel;
class MonitorModel;
class OutputModel;
class ChangeModel;
class PlanModel;
class RepairModel;
class LibraryModel;
class RigModel;
class BackupModel;
class RecoveryModel;
class AgentModel;
class WireLogModel;
struct LineLetGo;

}  // namespace veltrix::appmodel
