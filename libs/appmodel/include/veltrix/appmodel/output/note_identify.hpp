#pragma once
// note_identify: keeps the lit set in step with a fresh snapshot: the unit
// is counted lit or not as the snapshot says, or as its known identify quirk
// says where it has one; a snapshot that says nothing changes nothing.
// Written into the output facts, so the features that read units (a read,
// an assistant's scan, a finished repair) call it without the output model.
// GUI thread.
//
//   if (taken) appmodel::note_identify(knowledge, output_facts, *taken);

namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}  // namespace veltrix::findings::snapshot

namespace veltrix::appmodel {

class KnowledgeModel;
class OutputFacts;

void note_identify(const KnowledgeModel& knowledge, OutputFacts& facts,
                   const findings::snapshot::DiagnosticSnapshot& snapshot);

}  // namespace veltrix::appmodel
