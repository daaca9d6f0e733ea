#pragma once
// LineFindingRows: a line's findings as the desktop holds them, each row
// held by pointer. An edit moves the pointers of the rows after its splices,
// never the findings themselves, so one read on a crowded line (175,000
// findings) costs about the rows it changes; a copy of the list shares its
// rows. Read as a vector of LineFinding reads: in order, by index, compared
// row by row. A line's edits hand their rows over in one (LineFindingsEdit),
// so whoever applies an edit shares the rows of the kept line it came from.
//
//   LineFindingRows shown;                        // or LineFindingRows(list)
//   if (edit.applies_to(held)) apply(shown, std::move(edit));
//   for (const LineFinding& finding : shown) ...

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"

namespace veltrix::findings::line {

struct LineFindingsEdit;

class LineFindingRows {
 public:
  // One row; whoever makes the rows may make them of a kind of its own
  // deriving from LineFinding, and read them back as that kind.
  using Row = std::shared_ptr<const LineFinding>;

 private:
  using Rows = std::vector<Row>;

 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = LineFinding;
    using difference_type = std::ptrdiff_t;
    using pointer = const LineFinding*;
    using reference = const LineFinding&;

    const_iterator() = default;
    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    reference operator[](difference_type n) const { return *at_[n]; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++at_;
      return was;
    }
    const_iterator& operator--() {
      --at_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator was = *this;
      --at_;
      return was;
    }
    const_iterator& operator+=(difference_type n) {
      at_ += n;
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      at_ -= n;
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
    friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.at_ <=> b.at_;
    }

   private:
    friend class LineFindingRows;
    explicit const_iterator(Rows::const_iterator at) : at_(at) {}
    Rows::const_iterator at_;
  };
  using iterator = const_iterator;
  using value_type = LineFinding;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const LineFinding&;
  using const_reference = const LineFinding&;

  LineFindingRows() = default;
  // The list's findings, each moved into a row of its own (not explicit:
  // the rows stand for that list wherever one is given).
  LineFindingRows(std::vector<LineFinding> list);
  LineFindingRows(std::initializer_list<LineFinding> list) : LineFindingRows(std::vector<LineFinding>(list)) {}

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const LineFinding& operator[](std::size_t at) const { return *rows_[at]; }
  const LineFinding& front() const { return *rows_.front(); }
  const LineFinding& back() const { return *rows_.back(); }
  const_iterator begin() const { return const_iterator(rows_.begin()); }
  const_iterator end() const { return const_iterator(rows_.end()); }
  // The findings copied out, in order.
  std::vector<LineFinding> to_vector() const;
  // The row at `at`, to share it.
  const Row& row(std::size_t at) const { return rows_[at]; }

  // A row put last: a finding of its own, or one shared.
  void push_back(LineFinding finding) { rows_.push_back(std::make_shared<const LineFinding>(std::move(finding))); }
  void push_back(Row row) { rows_.push_back(std::move(row)); }
  // A finding of its own put before `at`.
  void insert(const_iterator at, LineFinding finding) {
    rows_.insert(at.at_, std::make_shared<const LineFinding>(std::move(finding)));
  }

  // `removed` rows from `at` on give way to the rows `inserted`, taken as
  // they are (shared, never copied).
  struct Splice {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::vector<Row> inserted;
  };
  // The rows edited by `splices`, in ascending `at` of the rows before,
  // apart and within bounds, as apply edits them by an edit's splices: the
  // rows after a splice that changes the count moved by pointer.
  void splice(std::vector<Splice>& splices);

  friend bool operator==(const LineFindingRows& a, const LineFindingRows& b);
  friend bool operator==(const LineFindingRows& a, const std::vector<LineFinding>& b);

 private:
  friend bool apply(LineFindingRows& list, LineFindingsEdit edit);
  Rows rows_;
};

// `list` edited as apply(std::vector<LineFinding>&, ...) edits a vector, to
// the same list and the same answer: the whole list taken, or the splices
// applied, the rows after a splice that changes the count moved by pointer.
bool apply(LineFindingRows& list, LineFindingsEdit edit);

}  // namespace veltrix::findings::line
