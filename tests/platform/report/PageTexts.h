/*
 * Test helpers that paint a Report page onto a device that draws nothing and instead records each
 * run of text with its box in points. drawnPage paints one page onto a TextPlacer, whose engine
 * maps each text item through the painter's current transform and scales device pixels back to
 * points. printedLines sorts each page's runs into rows and joins every row from left to right.
 */
#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <algorithm>

// A run of text as painted on a report page.
struct DrawnText {
    QRectF rect;  // points from the paper's top-left corner
    QString text;
};

// A paint device that keeps each run of text painted on it and where it went.
class TextPlacer : public QPaintDevice {
public:
    // engine_ keeps a pointer to texts, which is declared before it and so is built first.
    TextPlacer(QSizeF points, double dpi) : size_(points), dpi_(dpi), engine_(&texts, dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QList<DrawnText> texts;

protected:
    // Pixel sizes are points times dpi over 72: a 612-point width at 1200 dpi is 10200 pixels.
    // Millimetres are points times 25.4 over 72.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return qRound(size_.width() * dpi_ / 72);
        case PdmHeight: return qRound(size_.height() * dpi_ / 72);
        case PdmWidthMM: return qRound(size_.width() * 25.4 / 72);
        case PdmHeightMM: return qRound(size_.height() * 25.4 / 72);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return qRound(dpi_);
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // k_ turns device pixels back into points: at 1200 dpi, 1200 pixels are 72 points.
        Engine(QList<DrawnText>* out, double dpi) : QPaintEngine(QPaintEngine::AllFeatures), out_(out), k_(72 / dpi) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            // Only the transform is tracked, since it is all drawTextItem needs to place a run.
            if (state.state() & QPaintEngine::DirtyTransform)
                transform_ = state.transform();
        }
        // Pictures, paths and polygons are dropped, and only text is recorded.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // The baseline is at at.y(), so the box starts one ascent above it and is ascent plus
            // descent tall.
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            const QRectF r = transform_.mapRect(box);
            out_->append({QRectF(r.x() * k_, r.y() * k_, r.width() * k_, r.height() * k_), item.text()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        QList<DrawnText>* out_;
        double k_;
        QTransform transform_;
    };

    QSizeF size_;
    double dpi_;
    // Mutable because paintEngine() is const but must hand out a non-const engine.
    mutable Engine engine_;
};

// The texts of one page, painted at dpi (the runtime measures text at 1200).
inline QList<DrawnText> drawnPage(const Report& r, int page, double dpi = 1200)
{
    TextPlacer device(r.pageSizePoints(), dpi);
    QPainter painter(&device);
    r.paintPage(painter, page);
    painter.end();
    return device.texts;
}

// The printed lines of every page, each the texts of one row from left to
// right, as a reader takes them in.
inline QStringList printedLines(const Report& r)
{
    QStringList out;
    for (int page = 0; page < r.pageCount(); ++page) {
        QList<DrawnText> texts = drawnPage(r, page);
        // Runs whose centres differ by more than 2 points are ordered top to bottom, and closer
        // ones left to right. The stable sort keeps paint order for exact ties.
        std::stable_sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) {
            return qAbs(a.rect.center().y() - b.rect.center().y()) > 2 ? a.rect.center().y() < b.rect.center().y()
                                                                         : a.rect.left() < b.rect.left();
        });
        // Starting far above the paper makes the first run always open a line.
        double y = -100;
        for (const DrawnText& t : texts) {
            // A new line starts when a centre moves more than 2 points from the previous run's
            // centre, not from the line's first run.
            if (qAbs(t.rect.center().y() - y) > 2)
                out.append(QString());
            y = t.rect.center().y();
            // simplified() drops the leading space of a line's first join and collapses any
            // repeated whitespace.
            out.last() = (out.last() + QLatin1Char(' ') + t.text).simplified();
        }
    }
    return out;
}
