// The keyboard handling of a dialog: what a dialog manager does with keys
// before the focused control sees them.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

#include "app/control_ids.h"
#include "qt/dialog_layer.h"
#include "qt/dialog_window.h"
#include "app/dialog_record.h"
#include "platform/qt/message_loop.h"
#include "app/dialog_template.h"

namespace tolvane {
namespace {

bool can_take_focus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// The next (or previous) control with a tab stop after `position`, wrapping
// around; from outside the controls (position -1) the first one.
QWidget* next_tab_stop(const DialogWindow& dialog, std::ptrdiff_t position, bool forward) {
    const auto& widgets = dialog.control_widgets();
    const auto count = static_cast<std::ptrdiff_t>(widgets.size());
    if (count == 0) {
        return nullptr;
    }
    if (position < 0) {
        position = forward ? count - 1 : 0;
    }
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        const std::ptrdiff_t i = ((forward ? position + step : position - step) % count + count) % count;
        const TemplateControl& control = dialog.dialog_template().controls[static_cast<std::size_t>(i)];
        QWidget* widget = widgets[static_cast<std::size_t>(i)];
        if ((control.style & STYLE_TAB_STOP) != 0 && can_take_focus(widget)) {
            return widget;
        }
    }
    return nullptr;
}

// The next (or previous) control of the group that `position` belongs to,
// wrapping around inside the group. A group runs from a control with the
// group style (or the first control) up to the next one that has it.
QWidget* next_in_group(const DialogWindow& dialog, std::ptrdiff_t position, bool forward) {
    const auto& controls = dialog.dialog_template().controls;
    const auto& widgets = dialog.control_widgets();
    const auto starts_group = [&](std::ptrdiff_t i) {
        return i == 0 || (controls[static_cast<std::size_t>(i)].style & STYLE_GROUP) != 0;
    };
    std::ptrdiff_t first = position;
    while (!starts_group(first)) {
        --first;
    }
    std::ptrdiff_t last = position;
    while (last + 1 < static_cast<std::ptrdiff_t>(controls.size()) && !starts_group(last + 1)) {
        ++last;
    }
    const std::ptrdiff_t size = last - first + 1;
    for (std::ptrdiff_t step = 1; step < size; ++step) {
        const std::ptrdiff_t offset = ((position - first + (forward ? step : -step)) % size + size) % size;
        QWidget* widget = widgets[static_cast<std::size_t>(first + offset)];
        if (can_take_focus(widget)) {
            return widget;
        }
    }
    return nullptr;
}

void move_focus(QWidget* target, bool forward) {
    if (target != nullptr) {
        // Reaching a field by keyboard selects its whole text.
        target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
}

std::ptrdiff_t position_of(const DialogWindow& dialog, const QWidget* widget) {
    const auto& widgets = dialog.control_widgets();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (widgets[i] == widget) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

}  // namespace

bool dialog_pretranslate(const PlatformMessage& message) {
    if (message.event == nullptr || message.event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* dialog = dynamic_cast<DialogWindow*>(QApplication::activeWindow());
    if (dialog == nullptr) {
        return false;
    }
    // Keys pass the top-level window on their way to the focused control; the
    // dialog handles them there, once.
    auto* receiver = qobject_cast<QWidget*>(message.receiver);
    if (receiver == nullptr || receiver->window() != dialog) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(message.event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    const std::ptrdiff_t position = position_of(*dialog, receiver);
    auto* button = qobject_cast<QPushButton*>(receiver);
    DialogRecord& record = dialog->record();

    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            if (!plain) {
                return false;
            }
            // Shift+Tab arrives as Backtab, on some keyboards as Tab with Shift.
            const bool forward = key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
            move_focus(next_tab_stop(*dialog, position, forward), forward);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!plain) {
                return false;
            }
            if (button != nullptr && position >= 0) {
                dialog_command(record,
                               dialog->dialog_template().controls[static_cast<std::size_t>(position)].id,
                               CallbackKind::clicked);
            } else {
                dialog_command(record, IDOK_COMMAND, CallbackKind::clicked);
            }
            return true;
        case Qt::Key_Escape: dialog_command(record, IDCANCEL_COMMAND, CallbackKind::clicked); return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
        case Qt::Key_Down:
        case Qt::Key_Right: {
            // A field keeps its arrow keys for the caret.
            if (button == nullptr || position < 0 || !plain) {
                return false;
            }
            const bool forward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
            move_focus(next_in_group(*dialog, position, forward), forward);
            return true;
        }
        default: return false;
    }
}

}  // namespace tolvane
