// The engine's own cost: start-up to the first frame, one frame with 10 000 live objects, and reading objects
// through handles.
// Each figure comes with a baseline measured in the same process, so the ratio stays comparable across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Scene.h"

namespace {
using Clock = std::chrono::steady_clock;

// A component with a realistic smallest frame step: it nudges its object.
class Mover : public ComponentOf<Mover> {
 public:
  static constexpr const char* kTypeName = "Mover";
  void update() override { gameObject()->setLocalPosition(gameObject()->localPosition() + glm::vec3(0.001f)); }
};

// The same work without the scene: a vector of objects updated directly.
struct PlainObject {
  glm::vec3 position{0.0f};
};

constexpr int kObjects = 10000;

void reportSpread(benchmark::State& state, std::vector<double>& micros, double baselineMicros) {
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  state.counters["median_us"] = median;
  state.counters["worst_us"] = micros.back();
  state.counters["baseline_us"] = baselineMicros;
  state.counters["ratio"] = median / baselineMicros;
}

double plainFrameMicros(int rounds) {
  std::vector<std::unique_ptr<PlainObject>> objects;
  for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<PlainObject>());
  std::vector<double> micros;
  for (int round = 0; round < rounds; ++round) {
    const auto begin = Clock::now();
    for (auto& object : objects) object->position += glm::vec3(0.001f);
    benchmark::DoNotOptimize(objects.front()->position);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  std::sort(micros.begin(), micros.end());
  return micros[micros.size() / 2];
}

void BM_FrameWith10000Objects(benchmark::State& state) {
  Scene scene;
  GameObject* root = scene.createObject("Region");
  for (int i = 0; i < kObjects; ++i) scene.createObject("Block", root)->addComponent<Mover>();
  scene.frame();  // start pass
  std::vector<double> micros;
  for (auto _ : state) {
    const auto begin = Clock::now();
    scene.frame();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  reportSpread(state, micros, plainFrameMicros(200));
}
BENCHMARK(BM_FrameWith10000Objects)->Unit(benchmark::kMicrosecond);

// Reading 10 000 objects' positions through handles, against the same through plain pointers.
double pointerReadMicros(const std::vector<GameObject*>& objects) {
  const auto begin = Clock::now();
  glm::vec3 sum(0.0f);
  for (const GameObject* object : objects) sum += object->localPosition();
  benchmark::DoNotOptimize(sum);
  return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

void BM_HandleReads(benchmark::State& state) {
  Scene scene;
  GameObject* root = scene.createObject("Region");
  std::vector<GameObject*> pointers;
  std::vector<Handle<GameObject>> handles;
  for (int i = 0; i < kObjects; ++i) {
    pointers.push_back(scene.createObject("Block", root));
    handles.emplace_back(pointers.back());
  }
  std::vector<double> micros;
  for (auto _ : state) {
    const auto begin = Clock::now();
    glm::vec3 sum(0.0f);
    for (const auto& handle : handles)
      if (const GameObject* object = handle.get()) sum += object->localPosition();
    benchmark::DoNotOptimize(sum);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
  }
  std::vector<double> baseline;
  for (int i = 0; i < 200; ++i) baseline.push_back(pointerReadMicros(pointers));
  std::sort(baseline.begin(), baseline.end());
  reportSpread(state, micros, baseline[baseline.size() / 2]);
}
BENCHMARK(BM_HandleReads)->Unit(benchmark::kMicrosecond);

double runMicros(const std::string& command) {
  const auto begin = Clock::now();
  const int status = std::system(command.c_str());
  benchmark::DoNotOptimize(status);
  return std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
}

// The whole headless game process up to its first frame, against a process that does nothing.
void BM_StartupToFirstFrame(benchmark::State& state) {
  const std::string game = std::string("d=$(mktemp -d); '") + TRACKFALL_BINARY +
                           "' --headless --frames 1 --assets '" + TRACKFALL_ASSET_DIR +
                           "' --data-dir \"$d\" > /dev/null 2>&1; rm -rf \"$d\"";
  std::vector<double> micros;
  for (auto _ : state) micros.push_back(runMicros(game));
  std::vector<double> baseline;
  for (int i = 0; i < 5; ++i) baseline.push_back(runMicros("true"));
  std::sort(baseline.begin(), baseline.end());
  reportSpread(state, micros, baseline[baseline.size() / 2]);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
