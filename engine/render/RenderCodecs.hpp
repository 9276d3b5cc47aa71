/*
 * Converts rendering's value types to and from JSON through FieldCodec specialisations, which
 * nest: the colour range and the gradient hand their colours to the codec for Color. A value of
 * the wrong shape is reported to the ReadContext, and Write picks the shorter form for a range
 * whose two ends are equal.
 */
#pragma once
// How rendering's own value types read from documents: random ranges as a number or [min, max],
// start colours as a colour or [colour, colour], gradients as their keys.
#include "engine/content/TypeRegistry.hpp"
#include "engine/content/JsonText.hpp"
#include "engine/render/Gradient.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace puddle {

template <>
struct FieldCodec<MinMaxFloat> {
  // On a wrong shape v keeps the value it came with, so a default set by the caller survives the
  // reported error.
  static void Read(const Json& j, MinMaxFloat& v, ReadContext& ctx) {
    if (j.is_number()) v = MinMaxFloat(j.get<float>());
    else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
      v = MinMaxFloat(j[0].get<float>(), j[1].get<float>());
    else ctx.Error("expected a number or [min, max], found " + DescribeJson(j));
  }
  static Json Write(const MinMaxFloat& v, WriteContext&) {
    // Equal ends are written as one number: min 2 and max 2 give 2, while 1 and 2 give [1, 2].
    if (v.min == v.max) return v.min;
    return Json::array({v.min, v.max});
  }
};

template <>
struct FieldCodec<MinMaxColor> {
  // The first element decides: ["#ff0000", "#00ff00"] is two colours, while a pair that starts
  // with a number, such as [1, 0], goes whole to the codec for Color, which judges it as one
  // colour.
  static void Read(const Json& j, MinMaxColor& v, ReadContext& ctx) {
    // Two colours are a list of two colour values; anything else is one colour.
    if (j.is_array() && j.size() == 2 && !j[0].is_number()) {
      Color a, b;
      FieldCodec<Color>::Read(j[0], a, ctx);
      FieldCodec<Color>::Read(j[1], b, ctx);
      v = MinMaxColor(a, b);
      return;
    }
    Color c;
    FieldCodec<Color>::Read(j, c, ctx);
    v = MinMaxColor(c);
  }
  static Json Write(const MinMaxColor& v, WriteContext& ctx) {
    if (v.min == v.max) return FieldCodec<Color>::Write(v.min, ctx);
    return Json::array({FieldCodec<Color>::Write(v.min, ctx), FieldCodec<Color>::Write(v.max, ctx)});
  }
};

// {"colorKeys": [{"color": "#ff0000", "time": 0}, ...], "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Blend"}
template <>
struct FieldCodec<Gradient> {
  static void Read(const Json& j, Gradient& v, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}, found " + DescribeJson(j));
      return;
    }
    // Keys are gathered here and handed over together at the end, so the members may come in any
    // order. A list that the document leaves out reaches SetKeys empty.
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    for (const auto& [key, value] : j.items()) {
      if (key == "colorKeys" && value.is_array()) {
        for (const auto& k : value) {
          GradientColorKey ck;
          if (!k.is_object() || !k.contains("color")) {
            ctx.Error("a colour key needs \"color\" and \"time\", found " + DescribeJson(k));
            // Only the bad key is dropped; the keys after it are still read, so one pass reports
            // the faults of the whole list.
            continue;
          }
          FieldCodec<Color>::Read(k["color"], ck.color, ctx);
          ck.time = k.value("time", 0.0f);
          colors.push_back(ck);
        }
      } else if (key == "alphaKeys" && value.is_array()) {
        for (const auto& k : value) {
          if (!k.is_object() || !k.contains("alpha") || !k["alpha"].is_number()) {
            ctx.Error("an alpha key needs \"alpha\" and \"time\", found " + DescribeJson(k));
            continue;
          }
          alphas.push_back({k["alpha"].get<float>(), k.value("time", 0.0f)});
        }
      } else if (key == "mode") {
        // Blend is what gets set if the codec leaves mode untouched.
        GradientMode mode = GradientMode::Blend;
        FieldCodec<GradientMode>::Read(value, mode, ctx);
        v.SetMode(mode);
      } else {
        // colorKeys or alphaKeys with a value that is not an array also lands here, because the
        // tests above check name and type together.
        ctx.Error("unknown gradient member '" + key + "'");
      }
    }
    v.SetKeys(std::move(colors), std::move(alphas));
  }
  static Json Write(const Gradient& v, WriteContext& ctx) {
    Json colors = Json::array(), alphas = Json::array();
    for (const auto& k : v.ColorKeys()) colors.push_back({{"color", FieldCodec<Color>::Write(k.color, ctx)}, {"time", k.time}});
    for (const auto& k : v.AlphaKeys()) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
    return {{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", std::string(EnumName(v.Mode()))}};
  }
};

}  // namespace puddle
