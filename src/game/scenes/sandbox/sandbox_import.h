#pragma once
// The Sandbox's import row: the player's own model files, each standing on a plinth behind the
// fracture yard, ready to break (see ImportedModel). Files come from a drop onto the window,
// from `--import FILE` at the start, or from the import_model command; the last ones imported
// are kept in the settings store and stand again when the Sandbox is built anew (a reset, the
// next start). A refused file is said on screen and in the log.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/pointer_handler.h"

namespace rubble {

class Engine;
class Image;
class SceneObject;
class Text;
struct ImportedMesh;
struct ModelLoadResult;

/// Settings store key of the kept paths (a JSON array of strings, oldest first).
inline constexpr const char* kImportedModelsKey = "SandboxImportedModels";
/// Settings store key of the slider's piece count.
inline constexpr const char* kImportPiecesKey = "SandboxImportPieces";

struct SandboxImports : ComponentOf<SandboxImports> {
  /// Plinths in the row; a further import takes the place of the oldest.
  static constexpr int kMaxModels = 6;
  /// Seconds a message stays on screen.
  static constexpr float kMessageSeconds = 8;
  /// Lines of the message box (the latest last).
  static constexpr std::size_t kMessageLines = 3;

  int pieces = 32;
  float minimumCollisionForce = 500;
  Handle<SceneObject> messageBox;  ///< carries a Text; shown while a message is up
  Handle<SceneObject> listLabel;   ///< carries a Text listing the models with their scale
  Handle<SceneObject> slider;      ///< carries PieceSlider

  struct Placed {
    std::string path;
    std::string objectPath;
    std::size_t triangles = 0;
    bool closed = false;
    float scale = 1;
    std::string message;  ///< what the player was told (refusal or note); empty when nothing
  };
  /// Reads the file now and stands the model; on refusal objectPath stays empty and message
  /// says why. Used by scripts and tests; drops and kept paths load beside the frame.
  Placed Import(const std::string& path, int piecesForModel = -1);
  /// Loads on a worker thread and stands the model when it is read.
  void ImportLater(const std::string& path);
  /// Paths queued for the next Sandbox (from the command line); taken when one starts.
  static std::vector<std::string>& Queued();
  /// The piece count for the models still standing (clamped to the slider's range).
  void SetPieces(int count);
  /// Says a line on screen and in the log (error: refused, warning: note, else information).
  void Say(const std::string& text, int level);
  int ModelCount() const { return static_cast<int>(models.size()); }
  /// Loads pending from worker threads still running.
  int LoadingCount() const { return static_cast<int>(loading.size()); }

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

  struct Loading;

 private:
  void Dropped(std::string path);
  Placed Place(const ModelLoadResult& loaded, int piecesForModel);
  void Keep(const std::string& path);
  void Forget(const std::string& path);
  void ShowList();

  std::vector<Handle<SceneObject>> models;  // oldest first, with their plinths
  std::vector<Handle<SceneObject>> plinths;
  std::vector<std::shared_ptr<Loading>> loading;
  int nextSlot = 0;
  float messageTime = 0;
  std::vector<std::string> shownLines;
};

/// The panel's piece-count slider: a press or a drag along its track sets the count from
/// kMin to kMax pieces for the import row.
struct PieceSlider : ComponentOf<PieceSlider>, PointerHandler {
  static constexpr int kMin = 8, kMax = 200;
  Handle<SceneObject> imports;  ///< carries SandboxImports
  Handle<SceneObject> fill;     ///< an Image filled to the value
  Handle<SceneObject> label;    ///< a Text with the count
  int value = 32;

  void Set(int count);
  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag; }
  void OnPointerDown(const PointerEventData& e) override { SetFromScreen(e.position.x); }
  void OnDrag(const PointerEventData& e) override { SetFromScreen(e.position.x); }

 private:
  void SetFromScreen(float x);
};

/// Builds the import row (under an "ImportYard" object), its message line, model list and the
/// slider on the panel.
void AddSandboxImports(Engine& engine, SceneObject& canvas, SceneObject& panel);
void RegisterSandboxImportTypes();
/// import_model {"path", "pieces"?} and drop_file {"path"} (the window's drop, as a script
/// gives it).
void RegisterSandboxImportCommands();

}  // namespace rubble
