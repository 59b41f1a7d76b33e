#include "presenter.h"
// STUB: replaced by the real presenter.
namespace ruk {
void Presenter::set_terminal_size(int rows, int cols) { term_rows_ = rows; term_cols_ = cols; }
std::string Presenter::enter_sequence() { return {}; }
void Presenter::invalidate() { valid_ = false; }
void Presenter::frame(const Screen&, std::string&) {}
std::string Presenter::leave_sequence(const Screen&) { return {}; }
}  // namespace ruk
