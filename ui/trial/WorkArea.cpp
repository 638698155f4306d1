#include "trial/WorkArea.h"

#include "platform/Controls.h"
#include "platform/PaintBox.h"
#include "present/PicturePresenter.h"

#include <QCoreApplication>
#include <QMenu>

WorkArea::WorkArea(QWidget* window) {
    gbGraph = MakeControl<QGroupBox>(window, "gbGraph", 272, 8, 361, 401,
                                     QCoreApplication::translate("WorkArea", " Рабочая зона "));
    pbGraph = MakeControl<TPaintBox>(gbGraph, "pbGraph", 8, 16, 345, 377);
    pbGraph->PaintFont = TFont{};
    gbGraph->setAccessibleName(gbGraph->title().trimmed());
    pbGraph->setAccessibleName(QCoreApplication::translate("WorkArea", "Изображение рабочей зоны"));
    pbGraph->OnPaint = [this] { emit paintRequested(); };
    // The box owns it, so it goes first when the box does.
    m_presenter = new PicturePresenter(*pbGraph, pbGraph);

    pbGraph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pbGraph, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(pbGraph);
        fillMenu(menu);
        if (!menu.isEmpty())
            menu.exec(pbGraph->mapToGlobal(at));
    });
}

int WorkArea::width() const {
    return pbGraph->Width();
}

int WorkArea::height() const {
    return pbGraph->Height();
}

void WorkArea::draw(const WorkPicture& picture) {
    picture(pbGraph->Canvas(), pbGraph->Width(), pbGraph->Height());
}

void WorkArea::drawWhole(const WorkPicture& picture) {
    // Outside a paint the picture reaches the screen whole.
    const TPaintBox::FlushBatch batch(*pbGraph);
    // The batch is a named local so that it lasts until the drawing is done.
    draw(picture);
}

TPaintBox& WorkArea::box() {
    return *pbGraph;
}

PicturePresenter& WorkArea::presenter() {
    return *m_presenter;
}

QWidget* WorkArea::cover() const {
    return gbGraph;
}

// Replaces the earlier filler; an empty function turns the menu off.
void WorkArea::setMenu(std::function<void(QMenu&)> fill) {
    m_fillMenu = std::move(fill);
}

void WorkArea::fillMenu(QMenu& menu) const {
    if (m_fillMenu)
        m_fillMenu(menu);
}
