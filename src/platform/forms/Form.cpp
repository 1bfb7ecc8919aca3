/*
 * Gives a window a load and unload cycle that is separate from the life of its object. Loading
 * builds the controls and runs Form_Load; unloading asks Form_Unload, then removes the controls,
 * and the same object can load again. Showing goes through ensureLoaded() and a user's close
 * normally ends in unloadNow(). The flags for loading, unloading and closing keep these paths from
 * re-entering each other, since handlers may touch controls or unload the window themselves.
 */
#include "Form.h"

#include "ErrorGuard.h"
#include "ModalRunner.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <utility>

namespace forms {

namespace {

QPointer<QMdiArea> &registeredMdiArea()
{
    // The guarded pointer turns null when the area is destroyed, and present() then shows child
    // windows as ordinary ones.
    static QPointer<QMdiArea> area;
    return area;
}

// Clears a flag when the scope ends, however it ends.
class FlagScope
{
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
    ~FlagScope() { m_flag = false; }

private:
    bool &m_flag;
};

} // namespace

Form::Form(QWidget *parent) : QWidget(parent) {}

Form::~Form()
{
    // Detaches the child windows without running their Form_Unload, so they are not deleted along
    // with the area.
    releaseMdiChildren(false);
    // The subclass is gone already: no signal of a dying control may reach its handlers.
    const QList<QObject *> descendants = findChildren<QObject *>();
    for (QObject *object : descendants)
        object->blockSignals(true);
    if (m_subWindow)
        m_subWindow->deleteLater();
}

void Form::setMdiArea(QMdiArea *area)
{
    registeredMdiArea() = area;
}

QMdiArea *Form::mdiArea()
{
    return registeredMdiArea().data();
}

QMdiSubWindow *Form::subWindow() const
{
    return m_subWindow.data();
}

void Form::ensureLoaded()
{
    // createControls() and Form_Load() touch controls, and each touch calls back here; the loading
    // flag ends that recursion.
    if (m_loaded || m_loading)
        return;
    const FlagScope loading(m_loading);
    if (objectName().isEmpty())
        setObjectName(ModalRunner::nameOf(QString::fromLatin1(metaObject()->className())));
    // Notes the children that exist before the controls are built, because destroyControls() must
    // spare them.
    m_keptChildren.clear();
    const QObjectList before = children();
    for (QObject *child : before)
        m_keptChildren.append(child);
    try {
        createControls();
    } catch (...) {
        destroyControls();
        throw;
    }
    // Set before Form_Load() so that the handler can unload its own window and abandonLoad() has
    // something to undo. Callers therefore check m_loaded again after ensureLoaded().
    m_loaded = true;
    try {
        Form_Load();
    } catch (...) {
        // Half-loaded controls would carry the last values into the next opening.
        abandonLoad();
        throw;
    }
}

// Unlike unloadNow(), this neither asks Form_Unload nor emits unloaded().
void Form::abandonLoad()
{
    if (!m_loaded)
        return;
    if (m_subWindow)
        m_subWindow->hide();
    hide();
    destroyControls();
    m_loaded = false;
}

void Form::setVisible(bool visible)
{
    if (visible && !m_loaded && !m_loading) {
        ensureLoaded();
        if (!m_loaded)
            return;
    }
    QWidget::setVisible(visible);
}

void Form::Show(ShowMode mode)
{
    ensureLoaded();
    if (!m_loaded)
        return;
    if (mode == vbModal)
        ModalRunner::run(*this);
    else
        present(false);
}

void Form::present(bool modal)
{
    QMdiArea *area = mdiArea();
    if (!modal && isMdiChild() && area) {
        QSize framedSize;
        // A new frame is needed the first time, or when another area has been registered since.
        // Only then does framedSize become valid, so a reused frame keeps its size and place.
        if (!m_subWindow || m_subWindow->mdiArea() != area) {
            QMdiSubWindow *previous = m_subWindow;
            framedSize = size();
            m_subWindow = area->addSubWindow(this);
            // The subwindow only frames the window: closing it unloads, never deletes.
            m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
            if (previous)
                previous->deleteLater();
        }
        show();
        m_subWindow->show();
        // The frame takes the window's own size, which its load has set.
        if (framedSize.isValid()) {
            // Adds what the framing took from the window: if it wanted 400x300 but has 380x270 in
            // a 390x300 frame, the frame grows to 410x330.
            const QSize framed = m_subWindow->size() + (framedSize - size());
            m_subWindow->setGeometry(QRect(QPoint(0, 0), framed));
        }
        area->setActiveSubWindow(m_subWindow);
    } else {
        if (modal)
            setWindowModality(Qt::ApplicationModal);
        const bool wasVisible = isVisible();
        show();
        if (wasVisible)
            raise();
        activateWindow();
    }
    Form_Activate();
}

void Form::Hide()
{
    if (m_subWindow)
        m_subWindow->hide();
    hide();
}

void Form::Unload()
{
    unloadNow();
}

// Answers whether the window is unloaded afterwards: false when Form_Unload cancels or an unload
// is already running. Form_Unload runs while the controls still exist, so it can read them. If it
// throws, the window stays loaded.
bool Form::unloadNow()
{
    if (!m_loaded)
        return true;
    if (m_unloading)
        return false;
    const FlagScope unloading(m_unloading);
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        return false;
    if (m_subWindow)
        m_subWindow->hide();
    if (isWindow() && isVisible()) {
        // A close, not a hide, so that closing the program's last window ends it.
        const FlagScope closing(m_closingForUnload);
        close();
    }
    hide();
    destroyControls();
    m_loaded = false;
    // Emitted last, so that receivers find the window already unloaded.
    Q_EMIT unloaded();
    return true;
}

void Form::destroyControls()
{
    // Child windows must leave the area first, or they would be deleted with it.
    releaseMdiChildren(true);
    for (ControlSlot *slot : std::as_const(m_controls))
        slot->reset();
    // A widget holds one layout at a time, so the old one has to go before the next load can set
    // its own.
    delete layout();
    // The controls may be in the middle of their own event (a button whose click unloads the
    // window), so they leave the window now and are deleted once that event is over.
    auto *graveyard = new QWidget;
    const QObjectList current = children();
    for (QObject *child : current) {
        const bool kept = std::any_of(m_keptChildren.cbegin(), m_keptChildren.cend(),
                                      [child](const QPointer<QObject> &k) { return k == child; });
        if (kept)
            continue;
        child->blockSignals(true);
        if (child->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(child);
            widget->hide();
            widget->setParent(graveyard);
        } else {
            child->setParent(graveyard);
        }
    }
    graveyard->deleteLater();
}

void Form::releaseMdiChildren(bool unload)
{
    const QList<QMdiArea *> areas = findChildren<QMdiArea *>();
    for (QMdiArea *area : areas) {
        if (mdiArea() == area)
            setMdiArea(nullptr);
        const QList<QMdiSubWindow *> subWindows = area->subWindowList();
        for (QMdiSubWindow *sub : subWindows) {
            auto *child = qobject_cast<Form *>(sub->widget());
            if (!child)
                continue;
            if (unload)
                child->unloadNow();
            // Gives the child back as a parentless widget, so it outlives the frame and can be
            // shown again.
            sub->setWidget(nullptr);
            child->hide();
            child->m_subWindow = nullptr;
        }
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_closingForUnload || !m_loaded) {
        event->accept();
        return;
    }
    guard([this] {
        if (m_titleBarClose)
            m_titleBarClose();
        else
            unloadNow();
    });
    // A cancelled or failed unload leaves m_loaded true, so the close is refused and the window
    // stays open.
    event->setAccepted(!m_loaded);
}

void Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sizes set during the load do not raise Form_Resize.
    if (m_loaded && !m_loading)
        guard([this] { Form_Resize(); });
}

} // namespace forms
