#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/events.h"
#include "engine/geometry.h"

namespace engine {

class DisplayObject;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// A node of the display tree. Every node may hold children; the last child is
// drawn on top and is hit first. Objects are shared: a timer or a callback that
// outlives an object's place in the tree keeps it alive, detached.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // Identity.
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Transform relative to the parent.
  double x = 0;
  double y = 0;
  double scaleX = 1;
  double scaleY = 1;
  double alpha = 1;
  bool visible = true;
  // Pointer input: mouseEnabled decides whether this object itself can be an
  // event target; mouseChildren whether its descendants can. With both false
  // the pointer passes through to what lies below.
  bool mouseEnabled = true;
  bool mouseChildren = true;
  bool handCursor = false;

  Transform localTransform() const { return {scaleX, scaleY, x, y}; }
  Transform stageTransform() const;  // local to stage
  Point localToStage(Point p) const { return stageTransform().apply(p); }
  Point stageToLocal(Point p) const { return stageTransform().invert(p); }

  // The area this object itself covers, in its own coordinates: what it draws
  // and where it can be hit. Pure containers have none.
  void setArtRect(const Rect& r) { artRect_ = r; }
  const Rect& artRect() const { return artRect_; }
  // Optional hit area replacing the art rect for pointer hits.
  void setHitRect(std::optional<Rect> r) { hitRect_ = r; }
  // Children are drawn and hit only inside this rectangle (local coordinates).
  void setMask(std::optional<Rect> r) { mask_ = r; }
  const std::optional<Rect>& mask() const { return mask_; }

  // Bounds of this object and its visible descendants (masks do not clip
  // them), in local or stage coordinates. Used by bounding-box overlap tests.
  Rect localBounds() const;
  Rect stageBounds() const;
  bool hitTestObject(const DisplayObject& other) const {
    return stageBounds().intersects(other.stageBounds());
  }

  // Tree.
  DisplayObject* parent() const { return parent_; }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  DisplayObject* addChild(DisplayObjectPtr child);
  DisplayObject* addChildAt(DisplayObjectPtr child, std::size_t index);
  DisplayObjectPtr removeChild(DisplayObject* child);
  void removeFromParent();
  void setChildIndex(DisplayObject* child, std::size_t index);
  void bringToFront(DisplayObject* child);
  std::size_t childIndex(const DisplayObject* child) const;   // children().size() if absent
  DisplayObject* childByName(const std::string& name) const;  // direct child
  // Depth-first search of the descendants in drawing order: each child is
  // checked itself, then its subtree, before the next child.
  DisplayObject* findDescendant(const std::string& name) const;
  // Instance names joined by '/', each the first match below the previous one:
  // a direct child of that name if there is one, else findDescendant.
  DisplayObject* findPath(const std::string& path) const;
  template <class T>
  T* child(const std::string& name) const {
    return dynamic_cast<T*>(childByName(name));
  }
  template <class T>
  T* find(const std::string& path) const {
    return dynamic_cast<T*>(findPath(path));
  }
  DisplayObjectPtr ptr() { return shared_from_this(); }

  bool onStage() const { return onStage_; }
  // Visible itself and through all its ancestors, and on the stage.
  bool effectivelyVisible() const;
  // Effective pointer reachability through the ancestors' mouseChildren.
  bool pointerReachable() const;

  // Events.
  void on(EventType type, const ListenerKey& key, Listener listener);
  void off(EventType type, const ListenerKey& key);
  bool hasListener(EventType type, const ListenerKey& key) const;
  bool hasListeners(EventType type) const;
  void offAll();
  // Delivers the event to this object's listeners (no bubbling).
  void dispatchHere(Event& event);

  // Drawing: transform, alpha, drawSelf, children.
  void render(Canvas& canvas) const;
  virtual void drawSelf(Canvas& canvas) const {}

  // Hook for subclasses when the object enters or leaves the stage.
  virtual void onAddedToStage() {}
  virtual void onRemovedFromStage() {}
  // Called when the object is added to a parent for the first time; clips enter
  // their first frame here.
  virtual void onFirstAdded() {}
  // The clip this object is, without a dynamic cast (the frame tick walks the
  // whole tree).
  virtual class Clip* asClip() { return nullptr; }

 private:
  friend class Engine;
  void setOnStage(bool on);
  void attach(DisplayObject* parent);

  std::string name_;
  Rect artRect_;
  std::optional<Rect> hitRect_;
  std::optional<Rect> mask_;
  DisplayObject* parent_ = nullptr;
  std::vector<DisplayObjectPtr> children_;
  bool onStage_ = false;
  bool everAdded_ = false;
  struct Entry {
    EventType type;
    ListenerKey key;
    std::shared_ptr<Listener> fn;
  };
  std::vector<Entry> listeners_;
  std::uint32_t listenedTypes_ = 0;  // bit per EventType with a listener

 public:
  // Hit test for the pointer: the innermost object that takes the pointer at
  // this stage point, or null.
  DisplayObject* hitTarget(Point stagePoint);
  const std::optional<Rect>& hitRect() const { return hitRect_; }
};

// Makes a display object of type T held by a shared pointer.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine
