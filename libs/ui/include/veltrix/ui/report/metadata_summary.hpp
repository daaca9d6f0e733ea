#pragma once
// MetadataSummary: a parameter's E1.37-5 description made readable: its
// name (headline), its notes (selectable), each field with its current
// value, type, labels and notes, and the bytes of the value no field
// describes in the caution colour. Everything in it is the unit's own text,
// shown plain. GUI thread.

#include <QtWidgets/QWidget>

#include "veltrix/findings/snapshot/param_metadata.hpp"

namespace veltrix::ui {

class MetadataSummary final : public QWidget {
  Q_OBJECT

 public:
  explicit MetadataSummary(const findings::snapshot::ParamMetadata& metadata,
                           QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
